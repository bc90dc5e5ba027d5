// Test tool: sends raw WM_COPYDATA blocks to the call status window, one per
// line of the case file named by its first argument. A line is
// "<cbData> <hex bytes of the block>", or "<cbData> -" for a null lpData.
// The block may deliberately lack its NUL or lie about its size.
#include <windows.h>

#include <fstream>
#include <sstream>
#include <string>

#include "common/win/command_channel.h"
#include "tests/e2e/channel/hex.h"

int main(int argc, char** argv) {
  if (argc < 2) return 2;
  std::ifstream cases(argv[1]);
  std::string line;
  while (std::getline(cases, line)) {
    std::istringstream fields(line);
    unsigned long size = 0;
    std::string hex;
    fields >> size >> hex;
    std::string bytes = hex == "-" ? std::string() : zentalo::testing::FromHex(hex);
    COPYDATASTRUCT block{};
    block.cbData = static_cast<DWORD>(size);
    block.lpData = hex == "-" ? nullptr : bytes.data();
    // A missing window: the command is lost without a report.
    if (HWND target = zentalo::FindCallStatusWindow()) {
      SendMessageA(target, WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&block));
    }
  }
  // The ordinary way, through the production sender.
  zentalo::SendCommand(zentalo::FindCallStatusWindow(), "LOGDATA sent by SendCommand");
  // A name the code page cannot hold, between the programs in UTF-8.
  zentalo::SendCommand(zentalo::FindCallStatusWindow(),
                       "LOGDATA \xD0\x94\xD0\xBC\xD0\xB8\xD1\x82\xD1\x80\xD0\xB8\xD0\xB9 \xE6\x9D\xB1\xE4\xBA\xAC");
  return 0;
}
