// KESTRUM_CHECK in a file compiled as a release build compiles it: with
// NDEBUG defined, whatever the build type.
#ifndef NDEBUG
#define NDEBUG
#endif
#include <gtest/gtest.h>

#include <cassert>
#include <stdexcept>
#include <string>

#include "common/check.h"

namespace {
// What a failed check on line says: the condition as written, this file
// (relative to the source tree, as every build names it) and the line.
std::string FailureAt(const std::string& condition, int line) {
  return "check failed: " + condition + " (common/tests/check_tests.cpp:" + std::to_string(line) + ")";
}
}  // namespace

TEST(Check, AFalseConditionThrowsNamingTheConditionFileAndLineWhereAssertIsCompiledOut) {
  assert(!"compiled out: NDEBUG is defined here");
  const int value = 2;
  const int line = __LINE__ + 2;
  try {
    KESTRUM_CHECK(value + value == 5);
    ADD_FAILURE() << "a false check must throw";
  } catch (const std::logic_error& error) {
    EXPECT_EQ(error.what(), FailureAt("value + value == 5", line));
  }
}

TEST(Check, ATrueConditionIsEvaluatedOnceAndPasses) {
  int evaluations = 0;
  EXPECT_NO_THROW(KESTRUM_CHECK(++evaluations == 1));
  EXPECT_EQ(evaluations, 1);
}
