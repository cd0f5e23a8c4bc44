// The COM apartment: ends only what it started. Each case runs on a thread
// of its own, so that no earlier case's COM state is in the way.
#include "win32/com_apartment.h"

#include <gtest/gtest.h>

#include <thread>

namespace {

// What the thread's COM is now: S_OK none, S_FALSE an apartment of model,
// RPC_E_CHANGED_MODE one of the other model. Leaves it as it was.
HRESULT ApartmentNow(DWORD model) {
  const HRESULT result = CoInitializeEx(nullptr, model);
  if (SUCCEEDED(result)) CoUninitialize();
  return result;
}

template <class Body>
void OnFreshThread(Body body) {
  std::thread thread(body);
  thread.join();  // the body waits for nothing
}

TEST(ComApartment, StartsAnApartmentAndEndsItWhenItGoes) {
  OnFreshThread([] {
    {
      const ComApartment com;
      EXPECT_EQ(com.Result(), S_OK);
      EXPECT_EQ(ApartmentNow(COINIT_APARTMENTTHREADED), S_FALSE);
    }
    EXPECT_EQ(ApartmentNow(COINIT_APARTMENTTHREADED), S_OK);
  });
}

// S_FALSE counts too: each successful call needs its own CoUninitialize, so
// an inner apartment that skipped it would leave the thread's open forever.
TEST(ComApartment, AnInnerApartmentBalancesItsOwnStartAndLeavesTheOuterOne) {
  OnFreshThread([] {
    {
      const ComApartment outer;
      {
        const ComApartment inner;
        EXPECT_EQ(inner.Result(), S_FALSE);
      }
      EXPECT_EQ(ApartmentNow(COINIT_APARTMENTTHREADED), S_FALSE);
    }
    EXPECT_EQ(ApartmentNow(COINIT_APARTMENTTHREADED), S_OK);
  });
}

// The thread's owner runs a multithreaded apartment: ours is refused, and
// going must not end the owner's.
TEST(ComApartment, ARefusedStartLeavesTheOwnersApartmentAlone) {
  OnFreshThread([] {
    ASSERT_EQ(CoInitializeEx(nullptr, COINIT_MULTITHREADED), S_OK);
    {
      const ComApartment com;
      EXPECT_EQ(com.Result(), RPC_E_CHANGED_MODE);
    }
    EXPECT_EQ(ApartmentNow(COINIT_MULTITHREADED), S_FALSE);
    CoUninitialize();
    EXPECT_EQ(ApartmentNow(COINIT_MULTITHREADED), S_OK);
  });
}

TEST(ComApartment, TakesTheModelItIsAskedFor) {
  OnFreshThread([] {
    const ComApartment com(COINIT_MULTITHREADED);
    EXPECT_EQ(com.Result(), S_OK);
    EXPECT_EQ(ApartmentNow(COINIT_APARTMENTTHREADED), RPC_E_CHANGED_MODE);
  });
}

}  // namespace
