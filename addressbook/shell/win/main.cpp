#include <windows.h>

#include "addressbook/shell/win/address_app.h"
#include "platform/application.h"

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
  return zentalo::addressbook::TheApp().Run(zentalo::platform::Application::Arguments());
}
