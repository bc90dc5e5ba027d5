#pragma once

#include <cstddef>
#include <string>

// Passwords in the Windows Credential Manager: one generic credential per
// target name, kept for the user on this machine
// (CRED_PERSIST_LOCAL_MACHINE), never in a file of ours. The secret is
// stored as its UTF-8 bytes, without an end mark.
namespace zentalo::platform {

// The system's limit on a stored secret, in bytes (CRED_MAX_CREDENTIAL_BLOB_SIZE
// since Windows 7; older headers still say 512).
inline constexpr std::size_t kMaxCredentialSecretBytes = 5 * 512;

class CredentialStore {
 public:
  // False, with `secret` untouched, when there is no such credential (or
  // it cannot be read).
  bool Read(const std::string& target, std::string& secret) const;
  // Adds or replaces the credential; false when the system refused it
  // (a secret beyond kMaxCredentialSecretBytes, among others).
  bool Write(const std::string& target, const std::string& userName, const std::string& secret);
  // Removes the credential; nothing happens when there is none. False only
  // when one is there and stays.
  bool Remove(const std::string& target);
};

}  // namespace zentalo::platform
