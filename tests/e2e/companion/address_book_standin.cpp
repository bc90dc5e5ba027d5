// Test tool standing in for Zentalo.exe beside the companion: writes its
// command line to standin-commandline.txt and every command text it
// receives, one per line, to standin-received.txt, both in its own folder.
// Owns a hidden top-level window titled "Zentalo"; ends on CLOSE, or once
// the companion's call status window has gone.
#include <windows.h>

#include <cstdio>
#include <string>

#include "common/program_folder.h"
#include "common/win/command_channel.h"
#include "platform/application.h"
#include "platform/window.h"

namespace {

std::string g_folder;

void AppendLine(const std::string& name, const std::string& text) {
  if (std::FILE* file = std::fopen((g_folder + name).c_str(), "ab")) {
    std::fputs((text + "\n").c_str(), file);
    std::fclose(file);
  }
}

// Written under another name first, so a reader never sees half of it.
void WriteWhole(const std::string& name, const std::string& text) {
  const std::string temporary = g_folder + name + ".part";
  if (std::FILE* file = std::fopen(temporary.c_str(), "wb")) {
    std::fputs(text.c_str(), file);
    std::fclose(file);
    MoveFileExA(temporary.c_str(), (g_folder + name).c_str(), MOVEFILE_REPLACE_EXISTING);
  }
}

class StandInWindow : public zentalo::platform::MessageMapped<StandInWindow> {
 public:
  static const zentalo::platform::MessageMapEntry<StandInWindow> kMessageMap[];

 private:
  LRESULT OnCreate(WPARAM, LPARAM) {
    SetTimer(hwnd(), 1, 200, nullptr);
    return 0;
  }
  LRESULT OnCopyData(WPARAM, LPARAM lParam) {
    const std::string text = zentalo::ReadCommandText(lParam);
    AppendLine("standin-received.txt", text);
    if (text == "CLOSE") DestroyWindow(hwnd());
    return 0;
  }
  LRESULT OnTimer(WPARAM, LPARAM) {
    if (zentalo::FindCallStatusWindow() == nullptr) DestroyWindow(hwnd());
    return 0;
  }
  LRESULT OnDestroy(WPARAM, LPARAM) {
    PostQuitMessage(0);
    return 0;
  }
};

const zentalo::platform::MessageMapEntry<StandInWindow> StandInWindow::kMessageMap[] = {
    {WM_CREATE, &StandInWindow::OnCreate},
    {WM_COPYDATA, &StandInWindow::OnCopyData},
    {WM_TIMER, &StandInWindow::OnTimer},
    {WM_DESTROY, &StandInWindow::OnDestroy},
    {0, nullptr},
};

}  // namespace

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR commandLine, int) {
  g_folder = zentalo::FolderOfPath(zentalo::platform::Application::ModulePath());
  StandInWindow window;
  if (!window.Create("ZentaloStandIn", zentalo::protocol::kAddressBookWindowTitle, WS_OVERLAPPEDWINDOW, 0,
                     CW_USEDEFAULT, CW_USEDEFAULT, 300, 200)) {
    return 1;
  }
  // The window exists before the command line is reported: a test that
  // saw the file finds the window too.
  WriteWhole("standin-commandline.txt", commandLine != nullptr ? commandLine : "");
  return zentalo::platform::Application::RunMessageLoop();
}
