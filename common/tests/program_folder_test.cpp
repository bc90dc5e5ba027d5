#include "common/program_folder.h"

#include <gtest/gtest.h>

namespace zentalo {
namespace {

TEST(FolderOfPath, KeepsTrailingBackslashOrIsEmpty) {
  EXPECT_EQ(FolderOfPath("C:\\Tools\\Zentalo.exe"), "C:\\Tools\\");
  EXPECT_EQ(FolderOfPath("C:\\Zentalo.exe"), "C:\\");
  EXPECT_EQ(FolderOfPath("Zentalo.exe"), "");
  EXPECT_EQ(FolderOfPath(""), "");
  EXPECT_EQ(FolderOfPath("\\\\server\\share\\"), "\\\\server\\share\\");
}

}  // namespace
}  // namespace zentalo
