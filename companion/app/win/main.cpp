#include <windows.h>

#include "companion/app/win/companion_app.h"

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
  zentalo::companion::CompanionApp app;
  return app.Run();
}
