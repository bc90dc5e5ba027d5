#include <windows.h>

#include "addressbook/shell/win/address_app.h"

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR commandLine, int) {
  return zentalo::addressbook::TheApp().Run(commandLine != nullptr ? commandLine : "");
}
