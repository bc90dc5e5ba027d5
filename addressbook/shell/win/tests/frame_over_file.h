#pragma once

#include <string>

#include "addressbook/listctrl/settings_store.h"
#include "addressbook/shell/tests/recording_companion_peer.h"
#include "addressbook/shell/win/main_frame.h"
#include "addressbook/store/tests/recording_host.h"
#include "addressbook/store/win/contact_file_system_win32.h"
#include "tests/support/test_files.h"

// What the main frame's tests build around it: a document over the contact
// file `path` in a temporary folder, settings in memory, a companion that
// records every request, and the search box. The frame's window is not
// created yet; the fixture deriving from this decides when.
namespace zentalo::addressbook {

struct FrameOverFile {
  // `fileName`, such as "Contacts$1.dat", names the contact file.
  explicit FrameOverFile(const std::string& fileName) : path(temp.path() + fileName) {}

  zentalo::testing::TempFolder temp;
  std::string path;
  Win32ContactFileSystem files;
  RecordingHost host;
  AddressDoc document{files, host};
  MemorySettingsStore settings;
  RecordingCompanionPeer companion;
  CQuickDialCombo searchBox{companion};
  CMainFrame frame{document, settings, searchBox, companion, false};
};

}  // namespace zentalo::addressbook
