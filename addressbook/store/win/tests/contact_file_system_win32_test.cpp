#include <gtest/gtest.h>

#include <windows.h>

#include <string>

#include "addressbook/store/win/contact_file_system_win32.h"
#include "addressbook/store/win/wide_field_text_win32.h"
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

// The code page under Wine here is 1252.
TEST(Win32WideFieldText, TheCodePagesOwnBytesAndNoLookAlikes) {
  struct Case {
    const char* name;
    std::u16string units;
    std::string text;
  };
  const Case cases[] = {
      {"Latin", u"J\u00F6rg", "J\xF6rg"},
      {"euro", u"5 \u20AC", "5 \x80"},
      {"not in 1252", u"\u0141ukasz", "?ukasz"},
      {"a full-width comma", u"a\uFF0Cb", "a?b"},
  };
  const Win32WideFieldText wide;
  for (const Case& c : cases) {
    std::string bytes;
    for (const char16_t unit : c.units) {
      bytes.push_back(static_cast<char>(unit & 0xFF));
      bytes.push_back(static_cast<char>(unit >> 8));
    }
    std::string text = "kept ";
    wide.Append(bytes, text);
    EXPECT_EQ(text, "kept " + c.text) << c.name;
  }
}

}  // namespace
}  // namespace zentalo::addressbook
