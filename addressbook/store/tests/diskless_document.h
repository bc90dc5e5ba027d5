#pragma once

#include <string>

#include "addressbook/store/address_doc.h"
#include "addressbook/store/contact_file_system.h"

namespace zentalo::addressbook {

// For a document that never touches a disk: every read finds nothing,
// every write succeeds.
class NoFiles : public ContactFileSystem {
 public:
  bool ReadWhole(const std::string&, std::string&, std::string&) override { return false; }
  bool ReplaceWhole(const std::string&, const std::string&, std::string&) override { return true; }
  CopyResult CopyIfAbsent(const std::string&, const std::string&, std::string&) override {
    return CopyResult::kCopied;
  }
  bool CreateEmptyIfMissing(const std::string&, std::string&) override { return true; }
};

// A document host that shows and logs nothing.
class NoHost : public DocumentHost {
 public:
  void ShowError(const std::string&) override {}
  void Log(const std::string&) override {}
};

}  // namespace zentalo::addressbook
