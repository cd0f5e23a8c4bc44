/*
 * Checks that GuardedExport absorbs every kind of exception, answers with the fallback or the
 * body's own result, and still reports where a failed check stood.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <new>
#include <stdexcept>
#include <string>

#include "common/check.h"
#include "common/guarded_export.h"

TEST(GuardedExport, AnExceptionEndsTheCallWithTheFallbackAndNoneEscapes) {
  struct Case {
    const char* what;
    void (*throwIt)();
  };
  const Case cases[] = {
      {"a failed check", [] { KESTRUM_CHECK(1 > 2); }},
      {"out of memory", [] { throw std::bad_alloc(); }},
      {"not a std::exception", [] { throw 42; }},
  };
  // Each kind of throw is tried with both overloads: the result form must answer -1, and the void
  // form must still have run up to the throw.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(GuardedExport(-1,
                            [&] {
                              c.throwIt();
                              return int32_t{5};
                            }),
              -1);
    bool ranUpToTheThrow = false;
    GuardedExport([&] {
      ranUpToTheThrow = true;
      c.throwIt();
    });
    EXPECT_TRUE(ranUpToTheThrow);
  }
}

TEST(GuardedExport, WithoutAnExceptionTheBodysResultIsReturned) {
  EXPECT_EQ(GuardedExport(-1, [] { return int32_t{5}; }), 5);
  // The fallback takes the body's type: 0 for a body that answers uint8_t.
  const auto poll = GuardedExport(0, [] { return uint8_t{1}; });
  // decltype of a const auto is const uint8_t, which shows that the int 0 fallback was converted
  // to the body's result type.
  static_assert(std::is_same_v<decltype(poll), const uint8_t>);
  EXPECT_EQ(poll, 1);
  // Move-only results, as a started receiver is.
  const std::unique_ptr<int> made = GuardedExport(std::unique_ptr<int>(), [] { return std::make_unique<int>(3); });
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(*made, 3);
  int calls = 0;
  GuardedExport([&] { ++calls; });
  EXPECT_EQ(calls, 1);
}

#if !defined(_WIN32)
// Natively the debug output is the standard error; on Windows it goes to
// OutputDebugString, which only a debugger reads.
TEST(GuardedExport, AFailedCheckInsideAnExportStillNamesItsFileAndLine) {
  testing::internal::CaptureStderr();
  // The check stands on the next line, so the expected text follows any edit above it.
  const int line = __LINE__ + 1;
  GuardedExport([] { KESTRUM_CHECK(1 > 2); });
  const std::string output = testing::internal::GetCapturedStderr();
  // The capture must equal exactly one line: ReportEscaped's prefix, the check's message, and the
  // single newline added by WriteDebugOutput.
  EXPECT_EQ(output, "exception kept inside an export: check failed: 1 > 2 (common/tests/guarded_export_tests.cpp:" +
                        std::to_string(line) + ")\n");
}
#endif
