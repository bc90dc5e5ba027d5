#include "platform/file_system.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/text_edge.h"
#include "tests/support/test_files.h"

namespace zentalo::platform {
namespace {

using testing::FileExists;
using testing::ReadFileBytes;
using testing::TempFolder;
using testing::WriteFileBytes;

// A replacing either puts the new bytes in place or leaves the old file,
// and never leaves its temporary file behind.
TEST(FileSystem, ReplaceFileContentsWholeOrNotAtAll) {
  struct Case {
    const char* name;
    const char* before;  // null: no file; "<folder>": a folder in its place
    bool replaced;
  };
  const Case cases[] = {
      {"an existing file", "old bytes", true},
      {"a missing file", nullptr, true},
      {"a folder in the way", "<folder>", false},
  };
  for (const Case& c : cases) {
    TempFolder temp;
    const std::string path = temp.path() + "contacts.dat";
    const std::string temporary = path + ".saving";
    if (c.before != nullptr && std::string(c.before) == "<folder>") {
      ASSERT_TRUE(CreateDirectoryA(path.c_str(), nullptr)) << c.name;
    } else if (c.before != nullptr) {
      ASSERT_TRUE(WriteFileBytes(path, c.before)) << c.name;
    }
    const DWORD error = ReplaceFileContents(path, temporary, std::string("new\0bytes", 9));
    EXPECT_EQ(error == ERROR_SUCCESS, c.replaced) << c.name;
    if (c.replaced) {
      EXPECT_EQ(ReadFileBytes(path), std::string("new\0bytes", 9)) << c.name;
    }
    EXPECT_TRUE(PathExists(path)) << c.name;  // the new file, or what was there
    EXPECT_FALSE(FileExists(temporary)) << c.name;
  }
}

TEST(FileSystem, ReplaceFileContentsInAMissingFolderFails) {
  TempFolder temp;
  const std::string path = temp.path() + "gone\\contacts.dat";
  EXPECT_EQ(ReplaceFileContents(path, path + ".saving", "bytes"), static_cast<DWORD>(ERROR_PATH_NOT_FOUND));
  EXPECT_FALSE(PathExists(path));
}

// A folder in scripts the code page lacks is reachable: the path never
// passes an 8-bit call.
TEST(FileSystem, ReadWholeFileUnderAFolderInOtherScripts) {
  TempFolder temp;
  const std::string folder = temp.path() + "\xD0\x94\xD0\xBC\xD0\xB8\xD1\x82\xD1\x80\xD0\xB8\xD0\xB9 \xE6\x9D\xB1\xE4\xBA\xAC\\";
  ASSERT_TRUE(CreateDirectoryW(Widen(folder).c_str(), nullptr));
  const std::string bytes = std::string(5000, 'x') + std::string("\0end", 4);
  ASSERT_TRUE(WriteFileBytes(folder + "devices.txt", bytes));
  EXPECT_EQ(ReadWholeFile(folder + "devices.txt"), bytes);
  ASSERT_TRUE(WriteFileBytes(folder + "empty.txt", ""));
  EXPECT_EQ(ReadWholeFile(folder + "empty.txt"), std::string());
  EXPECT_EQ(ReadWholeFile(folder + "missing.txt"), std::nullopt);
}

}  // namespace
}  // namespace zentalo::platform
