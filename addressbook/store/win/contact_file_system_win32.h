#pragma once

#include <windows.h>

#include <string>

#include "addressbook/store/contact_file_system.h"

namespace zentalo::addressbook {

// Contact files on the Win32 file system.
class Win32ContactFileSystem : public ContactFileSystem {
 public:
  bool ReadWhole(const std::string& path, std::string& bytes, std::string& error) override;
  bool ReplaceWhole(const std::string& path, const std::string& bytes, std::string& error) override;
  void DiscardUnfinishedSave(const std::string& path) override;
  CopyResult CopyIfAbsent(const std::string& from, const std::string& to, std::string& error) override;
  bool CreateEmptyIfMissing(const std::string& path, std::string& error) override;
};

}  // namespace zentalo::addressbook
