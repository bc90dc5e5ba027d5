#include "companion/bridge/dial_sequence.h"

#include "common/phone/dial_keys.h"
#include "common/protocol/softphone_interface.h"

namespace zentalo::bridge {

std::string CleanDialNumber(std::string_view number, const phone::PhoneRegion& home) {
  std::string cleaned;
  for (const char c : phone::DialKeys(number, home)) {
    if (c == phone::kPauseKey) {
      cleaned.append(3, kPause);
    } else {
      cleaned += c;
    }
  }
  return cleaned;
}

std::optional<int> KeypadWidgetFor(char c) {
  if (c >= '1' && c <= '9') return softphone::kFirstKeypadWidget + (c - '1');
  switch (c) {
    case '0':
      return softphone::kFirstKeypadWidget + 9;
    case '*':
      return softphone::kFirstKeypadWidget + 10;
    case '#':
      return softphone::kFirstKeypadWidget + 11;
    default:
      return std::nullopt;
  }
}

void DialSequence::Start(const std::string& number) {
  Stop();
  if (number.empty()) return;
  number_ = CleanDialNumber(number, actions_.HomeLine());
  actions_.ShowDialNumber(number_);
  position_ = 0;
  actions_.HideAddressBook();
  switch (actions_.LookForSoftphone()) {
    case SoftphoneView::kOnScreen:
      actions_.StartTimer(DialTimer::kStep, kStepMs);
      return;
    case SoftphoneView::kOffScreen:
      actions_.RelaunchSoftphone();
      break;
    case SoftphoneView::kNotFound:
      break;
  }
  looksLeft_ = kShowLooks;
  actions_.StartTimer(DialTimer::kShow, kStepMs);
}

void DialSequence::OnShowTimer() {
  const SoftphoneView view = actions_.LookForSoftphone();
  if (view != SoftphoneView::kOnScreen && looksLeft_ > 0) {
    --looksLeft_;
    actions_.StartTimer(DialTimer::kShow, kShowLookMs);
    return;
  }
  // On screen, or the time is up: a softphone that is there still takes the
  // clicks wherever its window is; without one there is nothing to click.
  if (view != SoftphoneView::kNotFound) actions_.StartTimer(DialTimer::kStep, kStepMs);
}

void DialSequence::OnStepTimer() {
  const std::string& number = number_;
  if (position_ >= number.size()) return;
  const char c = number[position_++];
  unsigned next = kStepMs;
  if (c == kPause) {
    next = kPauseMs;
  } else if (const std::optional<int> widget = KeypadWidgetFor(c)) {
    actions_.PressKeypadWidget(*widget);
  }
  if (position_ < number.size()) actions_.StartTimer(DialTimer::kStep, next);
}

void DialSequence::Stop() {
  actions_.StopTimer(DialTimer::kStep);
  actions_.StopTimer(DialTimer::kShow);
  number_.clear();
  position_ = 0;
}

}  // namespace zentalo::bridge
