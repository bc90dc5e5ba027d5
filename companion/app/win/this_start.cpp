#include "companion/app/win/this_start.h"

#include <windows.h>

#include <string>

#include "platform/environment.h"

namespace zentalo::companion {
namespace {

std::string Utf8Of(const wchar_t* wide) {
  const int bytes = WideCharToMultiByte(CP_UTF8, 0, wide, -1, nullptr, 0, nullptr, nullptr);
  if (bytes <= 1) return std::string();
  std::string utf8(static_cast<std::size_t>(bytes), '\0');
  WideCharToMultiByte(CP_UTF8, 0, wide, -1, &utf8[0], bytes, nullptr, nullptr);
  utf8.pop_back();  // the NUL
  return utf8;
}

std::string AnsiOfUtf8(const std::string& utf8) {
  if (utf8.empty()) return utf8;
  const int units = MultiByteToWideChar(CP_UTF8, 0, utf8.c_str(), -1, nullptr, 0);
  if (units <= 1) return std::string();
  std::wstring wide(static_cast<std::size_t>(units), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, utf8.c_str(), -1, &wide[0], units);
  const int bytes = WideCharToMultiByte(CP_ACP, 0, wide.c_str(), -1, nullptr, 0, nullptr, nullptr);
  if (bytes <= 1) return std::string();
  std::string ansi(static_cast<std::size_t>(bytes), '\0');
  WideCharToMultiByte(CP_ACP, 0, wide.c_str(), -1, &ansi[0], bytes, nullptr, nullptr);
  ansi.pop_back();
  return ansi;
}

StartSwitches Read() {
  StartSwitches switches = ReadStartSwitches(Utf8Of(GetCommandLineW()), platform::EnvironmentVariable(kSimulationVariable));
  switches.simulatedTelephoneFile = AnsiOfUtf8(switches.simulatedTelephoneFile);
  return switches;
}

}  // namespace

const StartSwitches& ThisStart() {
  static const StartSwitches switches = Read();
  return switches;
}

}  // namespace zentalo::companion
