#pragma once

#include <string>

// The address book as the companion sees it: a separate program it finds
// by its window, starts, shows, hides, closes and asks for a caller's name.
// AddressBookPeer does it on the window system; tests put a fake in its
// place.
namespace zentalo::companion {

enum class StartShown { kHidden, kNormal };

class AddressBookActions {
 public:
  virtual ~AddressBookActions() = default;
  // Its main window exists.
  virtual bool Running() = 0;
  // Started through the shell for `userId`, its first window shown as asked.
  virtual void Start(const std::string& userId, StartShown shown) = 0;
  // Shown and brought to the top at its own place and size.
  virtual void BringForward() = 0;
  // Made non-topmost, shown and hidden, so that a window opened for it (a
  // mail, a web page) or the softphone comes forward.
  virtual void Hide() = 0;
  // Asked to close (CLOSE).
  virtual void Close() = 0;
  // LOOKUPCALLERNAME with `number`; the name it reported found while the
  // request was under way, or empty text.
  virtual std::string AskCallerName(const std::string& number) = 0;
  // Zentalo's own: asked to show its Recent Calls window (SHOWRECENTCALLS).
  virtual void ShowRecentCalls() = 0;
};

}  // namespace zentalo::companion
