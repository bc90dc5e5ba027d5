// Test tool: owns a "#32770" dialog titled like the companion's call status
// window and records every command text it receives, one hex line each, in
// the file named by its first argument. Ends on WM_CLOSE.
#include <windows.h>

#include <cstdio>
#include <string>

#include "common/win/command_channel.h"
#include "platform/dialog.h"
#include "tests/e2e/channel/hex.h"

namespace {

std::string g_recordPath;

class ReceiverDialog : public zentalo::platform::MessageMapped<ReceiverDialog, zentalo::platform::Dialog> {
 public:
  static const zentalo::platform::MessageMapEntry<ReceiverDialog> kMessageMap[];

 private:
  LRESULT OnCopyData(WPARAM, LPARAM lParam) {
    const std::string text = zentalo::ReadCommandText(lParam);
    if (FILE* file = std::fopen(g_recordPath.c_str(), "ab")) {
      const std::string line = zentalo::testing::ToHex(text) + "\n";
      std::fwrite(line.data(), 1, line.size(), file);
      std::fclose(file);
    }
    return TRUE;
  }
  LRESULT OnClose(WPARAM, LPARAM) {
    EndModal(0);
    return 0;
  }
};

const zentalo::platform::MessageMapEntry<ReceiverDialog> ReceiverDialog::kMessageMap[] = {
    {WM_COPYDATA, &ReceiverDialog::OnCopyData},
    {WM_CLOSE, &ReceiverDialog::OnClose},
    {0, nullptr},
};

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) return 2;
  g_recordPath = argv[1];
  ReceiverDialog dialog;
  return dialog.RunModal(1, nullptr) == -1 ? 1 : 0;
}
