#pragma once

#include <memory>
#include <string>

#include "addressbook/listctrl/win/private_profile_store.h"
#include "addressbook/shell/command_text_peer.h"
#include "addressbook/shell/win/call_status_channel.h"
#include "addressbook/shell/win/main_frame.h"
#include "addressbook/shell/win/quick_dial_combo.h"
#include "addressbook/store/address_doc.h"
#include "addressbook/store/win/contact_file_system_win32.h"
#include "addressbook/sync/win/sync_commands.h"
#include "addressbook/sync/win/system_password_store.h"
#include "common/no_copy.h"
#include "platform/system_code_page.h"

namespace zentalo::addressbook {

// The address book program: start-up from the companion's command line,
// the companion as the address book reaches it, the document and the main
// window, and the message loop.
class AddressApp : NoCopy {
 public:
  AddressApp();
  ~AddressApp();

  // Starts up from the argument part of the command line, runs until the
  // main window is closed for good and returns the exit code. A refused
  // start-up returns 1 without showing a window.
  int Run(const std::string& argumentText);

 private:
  // Message boxes with the program's title; log lines to the companion.
  class Host : public DocumentHost {
   public:
    explicit Host(zentalo::addressbook::CompanionPeer& companion) : companion_(companion) {}
    void ShowError(const std::string& text) override;
    void Log(const std::string& line) override;

   private:
    zentalo::addressbook::CompanionPeer& companion_;
  };

  bool InitInstance(const std::string& argumentText);

  zentalo::addressbook::CallStatusChannel channel_;
  zentalo::addressbook::CommandTextPeer companion_{channel_};
  Win32ContactFileSystem files_;
  Host host_{companion_};
  std::unique_ptr<AddressDoc> document_;
  std::unique_ptr<PrivateProfileStore> settings_;
  // Zentalo's own sync: the password in the Credential Manager, the menu's
  // commands with the finder their dialog asks.
  sync::SystemPasswordStore passwords_;
  std::unique_ptr<sync::SyncCommands> syncCommands_;
  // The quick-dial search box belongs to the program (with its font and the
  // entry it saw selected last); the frame creates it.
  CQuickDialCombo searchBox_{companion_};
  std::unique_ptr<CMainFrame> frame_;
  HACCEL accelerators_ = nullptr;
  std::string userId_;
  bool oleInitialised_ = false;
};

// The single application object.
AddressApp& TheApp();

}  // namespace zentalo::addressbook
