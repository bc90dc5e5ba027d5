#include <gtest/gtest.h>

#include <windows.h>
#include <wincred.h>

#include <string>

#include "platform/credentials.h"
#include "platform/text_edge.h"

namespace zentalo::platform {
namespace {

// Targets of this process alone, removed before and after each test.
class CredentialStoreTest : public ::testing::Test {
 protected:
  void SetUp() override { Clean(); }
  void TearDown() override { Clean(); }
  void Clean() {
    store.Remove(target);
    store.Remove(other);
  }
  std::string Prefix() const { return "Zentalo test " + std::to_string(GetCurrentProcessId()) + " "; }

  CredentialStore store;
  const std::string target = Prefix() + "ann at https://dav.example.com/ann/";
  const std::string other = Prefix() + "bob at https://dav.example.com/bob/";
  // "пароль-東京"
  const std::string password = "\xD0\xBF\xD0\xB0\xD1\x80\xD0\xBE\xD0\xBB\xD1\x8C-\xE6\x9D\xB1\xE4\xBA\xAC";
};

TEST_F(CredentialStoreTest, WrittenPasswordReadsBackUntilRemoved) {
  ASSERT_TRUE(store.Write(target, "ann", password));
  std::string read = "left over";
  ASSERT_TRUE(store.Read(target, read));
  EXPECT_EQ(read, password);

  // A second write replaces the first.
  ASSERT_TRUE(store.Write(target, "ann", "second"));
  ASSERT_TRUE(store.Read(target, read));
  EXPECT_EQ(read, "second");

  ASSERT_TRUE(store.Remove(target));
  read = "untouched";
  EXPECT_FALSE(store.Read(target, read));
  EXPECT_EQ(read, "untouched");
  // Removing what is not there is no failure.
  EXPECT_TRUE(store.Remove(target));
}

TEST_F(CredentialStoreTest, MissingTargetReadsAsNothing) {
  std::string read = "untouched";
  EXPECT_FALSE(store.Read(target, read));
  EXPECT_EQ(read, "untouched");
}

TEST_F(CredentialStoreTest, TargetsAreKeptApart) {
  ASSERT_TRUE(store.Write(target, "ann", "ann's"));
  ASSERT_TRUE(store.Write(other, "bob", "bob's"));
  ASSERT_TRUE(store.Remove(other));
  std::string read;
  ASSERT_TRUE(store.Read(target, read));
  EXPECT_EQ(read, "ann's");
  EXPECT_FALSE(store.Read(other, read));
}

TEST_F(CredentialStoreTest, SecretBeyondTheSystemLimitIsRefusedAndTheOldOneKept) {
  ASSERT_TRUE(store.Write(target, "ann", "kept"));
  EXPECT_TRUE(store.Write(other, "bob", std::string(kMaxCredentialSecretBytes, 'x')));
  EXPECT_FALSE(store.Write(target, "ann", std::string(kMaxCredentialSecretBytes + 1, 'x')));
  std::string read;
  ASSERT_TRUE(store.Read(target, read));
  EXPECT_EQ(read, "kept");
}

// Other programs (and later versions) find the credential as the system's
// own tools show it: a generic credential for this machine, named for the
// user, its secret the password's UTF-8 bytes.
TEST_F(CredentialStoreTest, StoredAsAGenericMachineCredentialInUtf8) {
  ASSERT_TRUE(store.Write(target, "ann@example.com", password));
  PCREDENTIALW credential = nullptr;
  ASSERT_TRUE(CredReadW(Widen(target).c_str(), CRED_TYPE_GENERIC, 0, &credential));
  EXPECT_EQ(credential->Type, static_cast<DWORD>(CRED_TYPE_GENERIC));
  EXPECT_EQ(credential->Persist, static_cast<DWORD>(CRED_PERSIST_LOCAL_MACHINE));
  EXPECT_EQ(Narrow(credential->UserName), "ann@example.com");
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(credential->CredentialBlob), credential->CredentialBlobSize),
            password);
  CredFree(credential);
}

}  // namespace
}  // namespace zentalo::platform
