// A module kept by a DLL's global is left to the system once the process is
// ending (FreeLibrary under the loader lock may deadlock); every other
// module owner still frees. Marking the end cannot be undone: this binary
// holds nothing else.
#include <gtest/gtest.h>

#include "win32/handles.h"
#include "win32/process_end.h"
#include "win32/tests/test_module.h"

namespace {

TEST(ProcessEnd, OnlyTheOwnerLeftAtExitKeepsItsModuleOnceTheProcessEnds) {
  ModuleHandleLeftAtExit beforeEnd(LoadLibraryW(TestModulePath().c_str()));
  ASSERT_TRUE(beforeEnd);
  const HMODULE module = beforeEnd.get();
  beforeEnd.reset();
  EXPECT_FALSE(IsLoaded(module)) << "before the end it frees like any owner";

  MarkProcessEnding();
  ModuleHandle plain(LoadLibraryW(TestModulePath().c_str()));
  ASSERT_TRUE(plain);
  const HMODULE freed = plain.get();
  plain.reset();
  EXPECT_FALSE(IsLoaded(freed)) << "a plain owner frees whenever it goes";

  ModuleHandleLeftAtExit leftAtExit(LoadLibraryW(TestModulePath().c_str()));
  ASSERT_TRUE(leftAtExit);
  const HMODULE kept = leftAtExit.get();
  leftAtExit.reset();
  EXPECT_FALSE(leftAtExit);
  EXPECT_TRUE(IsLoaded(kept)) << "left to the system";
}

}  // namespace
