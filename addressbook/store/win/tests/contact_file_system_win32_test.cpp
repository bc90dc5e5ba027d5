#include <gtest/gtest.h>

#include <windows.h>

#include <string>

#include "addressbook/store/win/contact_file_system_win32.h"
#include "tests/support/test_files.h"

namespace zentalo::addressbook {
namespace {

using namespace zentalo::testing;

int FilesIn(const std::string& folder) {
  int count = 0;
  WIN32_FIND_DATAA data;
  HANDLE find = FindFirstFileA((folder + "*").c_str(), &data);
  if (find == INVALID_HANDLE_VALUE) return 0;
  do {
    if (!(data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) ++count;
  } while (FindNextFileA(find, &data));
  FindClose(find);
  return count;
}

TEST(Win32ContactFileSystem, ReplaceWholeLeavesOnlyTheNewFile) {
  TempFolder temp;
  Win32ContactFileSystem files;
  const std::string path = temp.path() + "Contacts$1.dat";
  const std::string bytes("\x01\x00\x03\x41nn\r\n\xFF", 9);
  std::string error;

  ASSERT_TRUE(files.ReplaceWhole(path, bytes, error)) << error;  // no file before
  EXPECT_EQ(ReadFileBytes(path), bytes);
  ASSERT_TRUE(files.ReplaceWhole(path, std::string(2, '\0'), error)) << error;
  EXPECT_EQ(ReadFileBytes(path), std::string(2, '\0'));
  EXPECT_EQ(FilesIn(temp.path()), 1);  // no temporary file left behind

  std::string read;
  ASSERT_TRUE(files.ReadWhole(path, read, error));
  EXPECT_EQ(read, std::string(2, '\0'));
}

TEST(Win32ContactFileSystem, FailuresNameTheSystemErrorAndChangeNothing) {
  TempFolder temp;
  Win32ContactFileSystem files;
  std::string error;
  std::string bytes;

  EXPECT_FALSE(files.ReplaceWhole(temp.path() + "missing\\Contacts$1.dat", "x", error));
  EXPECT_FALSE(error.empty());
  error.clear();
  EXPECT_FALSE(files.ReadWhole(temp.path() + "nothing.dat", bytes, error));
  EXPECT_FALSE(error.empty());
  error.clear();
  EXPECT_FALSE(files.CreateEmptyIfMissing(temp.path() + "missing\\Contacts$1.dat", error));
  EXPECT_FALSE(error.empty());
  EXPECT_EQ(FilesIn(temp.path()), 0);
}

TEST(Win32ContactFileSystem, CopyAsideAndCreateNeverOverwrite) {
  TempFolder temp;
  Win32ContactFileSystem files;
  const std::string path = temp.path() + "Contacts$1.dat";
  std::string error;

  ASSERT_TRUE(files.CreateEmptyIfMissing(path, error)) << error;
  EXPECT_TRUE(FileExists(path));
  EXPECT_EQ(ReadFileBytes(path), "");
  ASSERT_TRUE(WriteFileBytes(path, "damaged"));
  ASSERT_TRUE(files.CreateEmptyIfMissing(path, error));
  EXPECT_EQ(ReadFileBytes(path), "damaged");

  ASSERT_TRUE(WriteFileBytes(path + ".damaged", "earlier"));
  EXPECT_EQ(files.CopyIfAbsent(path, path + ".damaged", error), ContactFileSystem::CopyResult::kTargetExists);
  EXPECT_EQ(ReadFileBytes(path + ".damaged"), "earlier");
  EXPECT_EQ(files.CopyIfAbsent(path, path + ".damaged-2", error), ContactFileSystem::CopyResult::kCopied);
  EXPECT_EQ(ReadFileBytes(path + ".damaged-2"), "damaged");
}

}  // namespace
}  // namespace zentalo::addressbook
