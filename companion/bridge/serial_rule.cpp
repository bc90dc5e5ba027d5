#include "companion/bridge/serial_rule.h"

namespace zentalo::bridge {
namespace {

char Lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }
bool IsLetter(char c) { return c >= 'a' && c <= 'z'; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

bool IsValidSerial(std::string_view serial) {
  if (serial.size() < 10) return false;
  if (!IsLetter(Lower(serial[0]))) return false;
  for (char c : serial.substr(1)) {
    const char l = Lower(c);
    if (!IsLetter(l) && !IsDigit(l)) return false;
  }
  return true;
}

std::string UserIdFromSerial(std::string_view serial) {
  std::string id(serial);
  for (char& c : id) c = Lower(c);
  return id;
}

}  // namespace zentalo::bridge
