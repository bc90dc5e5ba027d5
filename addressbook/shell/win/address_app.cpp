/*
 * Starts the address book, runs its message loop and takes it down again. Run calls InitInstance,
 * which sets up OLE and the common controls, checks the arguments, makes sure the contact file
 * exists, and only then builds the document, the settings, the frame and the sync commands. Each
 * of these takes references to ones made before it, so the order of construction matters, and the
 * destructor releases the frame ahead of the document.
 */
#include "addressbook/shell/win/address_app.h"

#include <windows.h>
#include <commctrl.h>
#include <ole2.h>

#include "addressbook/shell/command_line.h"
#include "addressbook/shell/win/program_paths.h"
#include "platform/application.h"
#include "platform/message_box.h"
#include "platform/resource_text.h"
#include "resources/zentalo_resource.h"

namespace zentalo::addressbook {

namespace {

using zentalo::platform::LoadResourceString;

std::string ProgramTitle() { return LoadResourceString(IDR_MAINFRAME); }

constexpr char kSearchCueText[] = "To Search Enter Name (First, Last, Nick or Company Name)";

}  // namespace

// The object is built at the first call and destroyed at program exit.
AddressApp& TheApp() {
  static AddressApp app;
  return app;
}

void AddressApp::Host::ShowError(const std::string& text) {
  zentalo::platform::ShowMessageBox(nullptr, text, ProgramTitle(), MB_OK | MB_ICONEXCLAMATION);
}

void AddressApp::Host::Log(const std::string& line) { companion_.Log(line); }

AddressApp::AddressApp() = default;

// The frame refers to the document and so goes first. OleUninitialize comes after both, and only
// when OleInitialize succeeded, since the two calls must balance.
AddressApp::~AddressApp() {
  frame_.reset();
  document_.reset();
  if (oleInitialised_) OleUninitialize();
}

int AddressApp::Run(const std::string& argumentText) {
  if (!InitInstance(argumentText)) {
    // Start-up can fail after the frame was made, for instance when the contact file does not
    // open, so the frame is released here and not left until exit.
    frame_.reset();
    return 1;
  }
  return zentalo::platform::Application::RunMessageLoop(frame_->hwnd(), accelerators_);
}

bool AddressApp::InitInstance(const std::string& argumentText) {
  if (FAILED(OleInitialize(nullptr))) {
    zentalo::platform::ShowMessageBox(nullptr, LoadResourceString(IDP_OLE_INIT_FAILED), ProgramTitle(), MB_OK);
    return false;
  }
  oleInitialised_ = true;

  INITCOMMONCONTROLSEX controls{};
  controls.dwSize = sizeof controls;
  controls.dwICC = ICC_WIN95_CLASSES;
  InitCommonControlsEx(&controls);

  companion_.Log(StartupLogLine());

  const StartupArguments arguments = ParseStartupArguments(argumentText);
  // A missing user id ends the start, as the file paths below depend on it; a missing release
  // token only brings up a message and start-up goes on.
  if (!arguments.hasUserIdToken) {
    companion_.Log(kUserIdMissingLogLine);
    return false;
  }
  if (!arguments.hasReleaseToken) {
    companion_.Log(kWrongReleaseLogLine);
    zentalo::platform::ShowMessageBox(nullptr, kWrongReleaseMessage, kWrongReleaseCaption, MB_OK);
  }
  userId_ = arguments.userId;

  const std::string contactFile = GetContactFilePath(userId_);
  std::string error;
  if (!files_.CreateEmptyIfMissing(contactFile, error)) {
    host_.ShowError("Cannot create the contact file " + contactFile + ".\n" + error);
    return false;
  }

  document_ = std::make_unique<AddressDoc>(files_, host_);
  document_->SetUserContactFilePath(contactFile);
  document_->SetCodePage(zentalo::platform::TheSystemCodePage());
  settings_ = std::make_unique<PrivateProfileStore>(GetSettingsFilePath(userId_));
  frame_ = std::make_unique<CMainFrame>(*document_, *settings_, searchBox_, companion_);
  syncCommands_ =
      std::make_unique<sync::SyncCommands>(*document_, *settings_, passwords_, sync::MakeAddressBookFinder());
  frame_->SetSyncCommands(*syncCommands_);
  // Zentalo's own: the calls the companion keeps beside the contact file.
  frame_->SetCallHistoryPath(zentalo::CallHistoryPathFor(GetProgramFolder(), userId_));
  // The window must exist before the document opens, and OnDocumentOpened and StartSync follow
  // only once the contacts are there.
  if (!frame_->CreateHidden()) return false;
  // Without a file behind it the address book would lose every change.
  if (!document_->Open(contactFile)) return false;
  frame_->OnDocumentOpened();
  frame_->StartSync();
  accelerators_ = LoadAcceleratorsW(zentalo::platform::Application::Instance(), MAKEINTRESOURCEW(IDR_MAINFRAME));

  ShowWindow(frame_->hwnd(), SW_HIDE);
  UpdateWindow(frame_->hwnd());
  searchBox_.ForgetLastSelection();
  // The cue is real edit text, not a banner, so reading the field returns it.
  searchBox_.SetEditText(kSearchCueText);

  companion_.Log(ContactsLoadedLogLine(contactFile));
  return true;
}

}  // namespace zentalo::addressbook
