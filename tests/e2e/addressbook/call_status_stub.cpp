// Test tool: stands in for the companion's call status window ("#32770",
// "ZentaloPlugin - Call Status") and appends the line of every LOGDATA it
// receives, one per line, to the file named by its first argument. Other
// verbs are ignored. Ends on WM_CLOSE.
#include <windows.h>

#include <cstdio>
#include <string>

#include "common/win/command_channel.h"
#include "platform/dialog.h"

namespace {

std::string g_recordPath;

class CallStatusStub : public zentalo::platform::MessageMapped<CallStatusStub, zentalo::platform::Dialog> {
 public:
  static const zentalo::platform::MessageMapEntry<CallStatusStub> kMessageMap[];

 private:
  LRESULT OnCopyData(WPARAM, LPARAM lParam) {
    const std::string text = zentalo::ReadCommandText(lParam);
    const std::string prefix = "LOGDATA ";
    if (text.compare(0, prefix.size(), prefix) != 0) return TRUE;
    if (FILE* file = std::fopen(g_recordPath.c_str(), "ab")) {
      const std::string line = text.substr(prefix.size()) + "\n";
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

const zentalo::platform::MessageMapEntry<CallStatusStub> CallStatusStub::kMessageMap[] = {
    {WM_COPYDATA, &CallStatusStub::OnCopyData},
    {WM_CLOSE, &CallStatusStub::OnClose},
    {0, nullptr},
};

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) return 2;
  g_recordPath = argv[1];
  CallStatusStub stub;
  return stub.RunModal(1, nullptr) == -1 ? 1 : 0;
}
