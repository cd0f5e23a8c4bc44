#pragma once
// Under Wine every key a test can send is injected, and all of them come
// from Wine's one keyboard device. The plug-in built for the tests
// (HidRemoteTestSeam.dll, KESTRUM_HIDREMOTE_TEST_SEAM defined) lets a test
// mark its keys through their extra information: kTypedOnRemote counts as
// typed on a remote, kTypedOnKeyboard as typed on a keyboard that is no
// remote, and Wine's device itself counts as a remote. Keys without a mark
// stay injected, so Kestrum's own replay is still never a press. The
// shipped plug-in has none of this: injected input never counts there.
#include <cstdint>

namespace test_seam {
inline constexpr uint32_t kTypedOnRemote = 0x4B524D54;
inline constexpr uint32_t kTypedOnKeyboard = 0x4B4B4244;

#if defined(KESTRUM_HIDREMOTE_TEST_SEAM)
inline bool CountsAsTyped(uintptr_t extra) { return extra == kTypedOnRemote || extra == kTypedOnKeyboard; }
inline void DecideDevice(uintptr_t extra, bool& fromRemote) { fromRemote = extra != kTypedOnKeyboard; }
#else
inline bool CountsAsTyped(uintptr_t) { return false; }
inline void DecideDevice(uintptr_t, bool&) {}
#endif
}  // namespace test_seam
