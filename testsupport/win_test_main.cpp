// GoogleTest main for the Windows tests: no error dialog may wait for a
// click that never comes under Xvfb.
#include <gtest/gtest.h>
#include <windows.h>

#include <cstdio>

int main(int argc, char** argv) {
  SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOGPFAULTERRORBOX | SEM_NOOPENFILEERRORBOX);
  testing::InitGoogleTest(&argc, argv);
  const int result = RUN_ALL_TESTS();
  // GoogleTest passes a run whose filter selected nothing ("PASSED 0 tests"):
  // a renamed case would then silently drop out of a CTest entry that picks
  // its cases by name.
  if (result == 0 && !GTEST_FLAG_GET(list_tests) && testing::UnitTest::GetInstance()->test_to_run_count() == 0) {
    std::fprintf(stderr, "FAILED: the filter '%s' selected no test\n", GTEST_FLAG_GET(filter).c_str());
    return 1;
  }
  return result;
}
