/*
 * Reads, writes and deletes generic credentials through the wide Cred calls, keeping no state
 * between calls. Read hands the system's allocation to a ScopedCredential, which wipes and frees
 * it on return, while Write lends the system pointers into the caller's secret and its own widened
 * names.
 */
#include "platform/credentials.h"

#include <windows.h>
#include <wincred.h>

#include "platform/scoped_handle.h"
#include "platform/text_edge.h"

namespace zentalo::platform {

namespace {

// What CredReadW allocates; the secret in it is wiped before it goes back.
struct CredentialTraits {
  using Handle = PCREDENTIALW;
  static Handle None() { return nullptr; }
  static bool IsValid(Handle h) { return h != nullptr; }
  static void Free(Handle h) {
    // The optimiser may not drop SecureZeroMemory as it may a plain memset. It has to run before
    // CredFree, which releases the blob along with the structure.
    if (h->CredentialBlob != nullptr) SecureZeroMemory(h->CredentialBlob, h->CredentialBlobSize);
    CredFree(h);
  }
};
using ScopedCredential = ScopedHandleOf<CredentialTraits>;

}  // namespace

bool CredentialStore::Read(const std::string& target, std::string& secret) const {
  PCREDENTIALW read = nullptr;
  if (!CredReadW(Widen(target).c_str(), CRED_TYPE_GENERIC, 0, &read)) return false;
  const ScopedCredential credential(read);
  // The size alone says where the secret ends. A null blob gives an empty secret, and the call
  // still succeeds.
  const auto* bytes = reinterpret_cast<const char*>(credential.get()->CredentialBlob);
  const DWORD size = credential.get()->CredentialBlobSize;
  // The caller's string takes the bytes directly: no other copy is made.
  secret.assign(bytes != nullptr ? bytes : "", bytes != nullptr ? size : 0);
  return true;
}

bool CredentialStore::Write(const std::string& target, const std::string& userName, const std::string& secret) {
  // Counts bytes, not characters: 2560 pass, 2561 are refused before the system is asked.
  if (secret.size() > kMaxCredentialSecretBytes) return false;
  // Named, non-const strings, because CREDENTIALW takes writable pointers and they must stay valid
  // until CredWriteW returns.
  std::wstring wideTarget = Widen(target);
  std::wstring wideUser = Widen(userName);
  CREDENTIALW credential{};
  credential.Type = CRED_TYPE_GENERIC;
  credential.TargetName = wideTarget.data();
  credential.UserName = wideUser.data();
  credential.Persist = CRED_PERSIST_LOCAL_MACHINE;
  // The system only reads the blob.
  credential.CredentialBlob = reinterpret_cast<LPBYTE>(const_cast<char*>(secret.data()));
  credential.CredentialBlobSize = static_cast<DWORD>(secret.size());
  return CredWriteW(&credential, 0) != FALSE;
}

bool CredentialStore::Remove(const std::string& target) {
  if (CredDeleteW(Widen(target).c_str(), CRED_TYPE_GENERIC, 0)) return true;
  return GetLastError() == ERROR_NOT_FOUND;
}

}  // namespace zentalo::platform
