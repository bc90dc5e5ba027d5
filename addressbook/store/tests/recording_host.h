#pragma once

#include <string>
#include <vector>

#include "addressbook/store/address_doc.h"

namespace zentalo::addressbook {

// A document host for tests: keeps every message box text and log line.
class RecordingHost : public DocumentHost {
 public:
  std::vector<std::string> errors;
  std::vector<std::string> logs;
  void ShowError(const std::string& text) override { errors.push_back(text); }
  void Log(const std::string& line) override { logs.push_back(line); }
};

}  // namespace zentalo::addressbook
