#include "plugins/tuner_common/folder_prefix.h"

#include <gtest/gtest.h>

namespace {
TEST(FolderPrefix, AppendsOneBackslashUnlessEmpty) {
  EXPECT_EQ(FolderPrefix(""), "");
  EXPECT_EQ(FolderPrefix("C:\\AVerTV"), "C:\\AVerTV\\");
  EXPECT_EQ(FolderPrefix("C:\\AVerTV\\"), "C:\\AVerTV\\\\");
}

TEST(FolderPrefix, OnlyDrivePathsAndUncPathsAreFullPaths) {
  struct Case {
    const char* path;
    bool full;
  };
  const Case cases[] = {
      {"C:\\AVerTV\\averapi.dll", true},
      {"c:/AVerTV/averapi.dll", true},
      {"C:\\", true},
      {"\\\\server\\share\\averapi.dll", true},
      {"\\\\?\\C:\\AVerTV\\averapi.dll", true},
      {"", false},
      {"averapi.dll", false},          // a bare name: the system's search
      {"AVerTV\\averapi.dll", false},  // relative to the current folder
      {".\\averapi.dll", false},
      {"..\\averapi.dll", false},
      {"Drivers\\VexloRC_API.dll", false},
      {"C:averapi.dll", false},  // relative to drive C's current folder
      {"C:", false},
      {"\\averapi.dll", false},  // relative to the current drive
      {"/averapi.dll", false},
      {"\\", false},
  };
  for (const Case& c : cases) EXPECT_EQ(IsFullPath(c.path), c.full) << c.path;
}
}  // namespace
