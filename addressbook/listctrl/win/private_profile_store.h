#pragma once

#include <string>

#include "addressbook/listctrl/settings_store.h"

namespace zentalo::addressbook {

// A settings file in the private-profile (INI) format, through the system's
// profile functions. `iniPath` should be a full path: a bare file name would
// send the profile functions to the Windows folder.
//
// Read tells a missing key from an empty value and returns the whole value
// up to kMaxValueLength characters (the profile functions' own limit); what
// a caller keeps of it is the caller's rule.
class PrivateProfileStore : public SettingsStore {
 public:
  static constexpr std::size_t kMaxValueLength = 65534;

  explicit PrivateProfileStore(std::string iniPath);

  bool Read(const std::string& section, const std::string& key, std::string& value) const override;
  void Write(const std::string& section, const std::string& key, const std::string& value) override;

  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

}  // namespace zentalo::addressbook
