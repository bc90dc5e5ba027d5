#include "companion/app/win/incoming_call_watch.h"

#include "common/program_settings_keys.h"
#include "common/win/program_settings.h"
#include "companion/app/caller_name_notice.h"
#include "companion/bridge/win/call_window_search.h"
#include "platform/application.h"
#include "platform/controls/control.h"

namespace zentalo::companion {

void IncomingCallWatch::Tick(HWND callStatusWindow) {
  bool detecting = false;
  state_.Update([&](StateFields& fields) { detecting = fields.ready && fields.productId != 0; });
  if (!detecting) return;
  callStatusWindow_ = callStatusWindow;
  callWindow_ = bridge::FindIncomingCallWindow();
  callerStored_ = false;
  bridge::DetectIncomingCall(callWindow_ != nullptr, *this);
  callWindow_ = nullptr;
  if (callerStored_) companion_.RecordIncomingCall(caller_.number, caller_.name);
}

bool IncomingCallWatch::CallFlag() {
  bool flag = false;
  state_.Update([&](StateFields& fields) { flag = fields.incomingCall != 0; });
  return flag;
}

void IncomingCallWatch::EndCall() {
  state_.Update([](StateFields& fields) {
    fields.incomingCall = 0;
    fields.callerName.clear();
    fields.callerNumber.clear();
  });
}

void IncomingCallWatch::BeginCall() {
  state_.Update([](StateFields& fields) {
    fields.incomingCall = 1;
    fields.dialNumber.clear();
  });
  companion_.EndDialForIncomingCall();
}

void IncomingCallWatch::StoreCaller(const bridge::Caller& caller) {
  callerStored_ = true;
  caller_ = caller;
  state_.Update([&](StateFields& fields) {
    fields.callerName = caller.name;
    fields.callerNumber = caller.number;
  });
}

void IncomingCallWatch::Log(const std::string& event) { companion_.LogEvent(event); }

bool IncomingCallWatch::Wait(int milliseconds) {
  // The companion's message loop runs meanwhile: the address book and
  // keyrelay inside the softphone are answered, and so are the user and
  // the timers (the poll tick is re-armed only after this one ends).
  return companion_.Pause(static_cast<unsigned>(milliseconds));
}

int IncomingCallWatch::CallWindowTop() { return bridge::CallWindowTop(callWindow_); }

void IncomingCallWatch::ReadCallTexts(std::string& third, std::string& fourth) {
  bridge::ReadCallWindowTexts(callWindow_, third, fourth);
}

void IncomingCallWatch::SendLookup(const std::string& number) {
  const std::string name = addressBook_.AskCallerName(number);
  if (callerStored_ && caller_.number == number) caller_.name = name;
  if (!name.empty()) ShowCallerBalloon(name, number);
}

void IncomingCallWatch::ShowCallerBalloon(const std::string& name, const std::string& number) {
  const int wanted = settings::ReadProgramSettingInt(programFolder_, settings::kCompanionSection,
                                           settings::kCallerNameBalloonKey, settings::kDefaultCallerNameBalloon);
  if (wanted == 0) return;
  const std::string text = CallerBalloonText(name, number);
  if (!tray_.ShowBalloon(kCallerBalloonTitle, text)) return;

  HWND record = GetDlgItem(callStatusWindow_, kCallerBalloonRecordId);
  if (record == nullptr) {
    record = CreateWindowExW(0, L"Static", L"", WS_CHILD, 0, 0, 0, 0, callStatusWindow_,
                             reinterpret_cast<HMENU>(static_cast<INT_PTR>(kCallerBalloonRecordId)),
                             platform::Application::Instance(), nullptr);
  }
  if (record != nullptr) platform::Control(record).SetText(std::string(kCallerBalloonTitle) + "\n" + text);
}

}  // namespace zentalo::companion
