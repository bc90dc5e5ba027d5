#pragma once

#include <string>

#include "addressbook/sync/sync_account.h"
#include "platform/credentials.h"

namespace zentalo::addressbook::sync {

// The sync account's password in the Windows Credential Manager (Zentalo's
// own sync): a generic credential for this machine, the password as UTF-8.
class SystemPasswordStore : public PasswordStore {
 public:
  bool Read(const std::string& target, std::string& password) const override { return store_.Read(target, password); }
  bool Write(const std::string& target, const std::string& userName, const std::string& password) override {
    return store_.Write(target, userName, password);
  }
  void Remove(const std::string& target) override { store_.Remove(target); }

 private:
  zentalo::platform::CredentialStore store_;
};

}  // namespace zentalo::addressbook::sync
