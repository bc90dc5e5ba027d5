#pragma once

#include <map>
#include <string>
#include <utility>

namespace zentalo::addressbook {

// Where the column layout is kept: one section of keys and text values. The
// address book's store is the user's settings file (win/private_profile_store.h);
// tests use MemorySettingsStore.
class SettingsStore {
 public:
  virtual ~SettingsStore() = default;
  // The whole value of `key`; false (and `value` untouched) when the key is
  // missing. A key present with an empty value reads as true and "".
  virtual bool Read(const std::string& section, const std::string& key, std::string& value) const = 0;
  // Adds or replaces the key. Write failures are not reported.
  virtual void Write(const std::string& section, const std::string& key, const std::string& value) = 0;
};

// Keys in memory, compared exactly. Tests put hand-written values in and look
// at what was written.
class MemorySettingsStore : public SettingsStore {
 public:
  bool Read(const std::string& section, const std::string& key, std::string& value) const override {
    const auto found = values_.find({section, key});
    if (found == values_.end()) return false;
    value = found->second;
    return true;
  }
  void Write(const std::string& section, const std::string& key, const std::string& value) override {
    values_[{section, key}] = value;
  }

  bool Has(const std::string& section, const std::string& key) const {
    return values_.count({section, key}) != 0;
  }
  // The value, or "" when missing.
  std::string Get(const std::string& section, const std::string& key) const {
    std::string value;
    Read(section, key, value);
    return value;
  }
  // How many keys the section holds.
  std::size_t KeyCount(const std::string& section) const {
    std::size_t count = 0;
    for (const auto& entry : values_) count += entry.first.first == section ? 1 : 0;
    return count;
  }

 private:
  std::map<std::pair<std::string, std::string>, std::string> values_;
};

}  // namespace zentalo::addressbook
