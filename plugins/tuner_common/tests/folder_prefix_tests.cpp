#include "plugins/tuner_common/folder_prefix.h"

#include <gtest/gtest.h>

namespace {
TEST(FolderPrefix, AppendsOneBackslashUnlessEmpty) {
  EXPECT_EQ(FolderPrefix(""), "");
  EXPECT_EQ(FolderPrefix("C:\\AVerTV"), "C:\\AVerTV\\");
  EXPECT_EQ(FolderPrefix("C:\\AVerTV\\"), "C:\\AVerTV\\\\");
}
}  // namespace
