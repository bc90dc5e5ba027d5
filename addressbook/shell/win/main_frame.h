#pragma once

#include <windows.h>

#include "addressbook/store/address_doc.h"
#include "platform/window.h"

// The address book's only top-level window, titled exactly "Zentalo" so
// that the companion finds it. Created hidden; its close box only hides it.
// It ends the program on the companion's CLOSE, or when its watchdog finds
// the companion's call status window gone.
class CMainFrame : public zentalo::platform::MessageMapped<CMainFrame> {
 public:
  static constexpr UINT_PTR kWatchdogTimer = 13;
  static constexpr UINT kWatchdogFirstCheckMs = 3000;
  static constexpr UINT kWatchdogIntervalMs = 1000;
  static constexpr char kClassName[] = "ZentaloMainFrame";

  // `endsProgram`: destroying the window ends the message loop.
  explicit CMainFrame(CAddressDoc& document, bool endsProgram = true);

  bool CreateHidden();

  // Hides the window, saves a changed document and destroys the window.
  void CloseForGood();

  static const zentalo::platform::MessageMapEntry<CMainFrame> kMessageMap[];

 private:
  LRESULT OnCreate(WPARAM, LPARAM);
  LRESULT OnClose(WPARAM, LPARAM);
  LRESULT OnTimer(WPARAM, LPARAM);
  LRESULT OnCopyData(WPARAM, LPARAM);
  LRESULT OnQueryEndSession(WPARAM, LPARAM);
  LRESULT OnDestroy(WPARAM, LPARAM);

  CAddressDoc& document_;
  bool endsProgram_;
};
