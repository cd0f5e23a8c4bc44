// GoogleTest main for the Windows tests: no error dialog may wait for a
// click that never comes under Xvfb.
#include <gtest/gtest.h>
#include <windows.h>

int main(int argc, char** argv) {
  SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOGPFAULTERRORBOX | SEM_NOOPENFILEERRORBOX);
  testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
