// Zentalo's own: a /dial start that became the companion holds its number
// until the telephone is ready, then dials it as any DIAL is dialed.
#include "companion/app/win/companion_core.h"
#include "companion/app/state_line.h"
#include "platform/message_box.h"

namespace zentalo::companion {

void CompanionCore::DialWhenReady(const std::string& command, const std::string& number) {
  linkDial_.Begin(command, number, PendingLinkDial::Clock::now());
}

bool CompanionCore::AcceptsCommand(const std::string& text) {
  return InterpretCommand(text, state_.IsReady()).kind != CommandKind::kNone;
}

void CompanionCore::StartLookTimer(unsigned milliseconds) { linkDialTimer_.Start(milliseconds); }

bool CompanionCore::TelephoneReady() { return state_.IsReady(); }

void CompanionCore::HandleDialCommand(const std::string& text) { HandleCommand(text); }

void CompanionCore::ReportNotReady(const std::string& message) {
  platform::ShowMessageBox(window_.load(), message, kProgramName, MB_OK);
}

bool CompanionCore::OnLinkDialTimer(UINT_PTR id) {
  if (!linkDialTimer_.Expired(id)) return false;
  linkDial_.OnLookTimer(PendingLinkDial::Clock::now());
  return true;
}

}  // namespace zentalo::companion
