// The message latch in a real message loop: real broadcasts to real
// top-level windows.
#include <gtest/gtest.h>
#include <windows.h>

#include <memory>
#include <vector>

#include "host/base/message_box_answers.h"
#include "host/remote/press_router.h"
#include "plugin_api/kestrum_plugin.h"

namespace {

// A hidden top-level window that counts the DU_Message copies dispatched to it.
class CountingWindow {
 public:
  CountingWindow() {
    static const ATOM atom = [] {
      WNDCLASSA windowClass{};
      windowClass.lpfnWndProc = Proc;
      windowClass.hInstance = GetModuleHandleA(nullptr);
      windowClass.lpszClassName = "PressRouterTestWindow";
      return RegisterClassA(&windowClass);
    }();
    (void)atom;
    hwnd_ = CreateWindowExA(0, "PressRouterTestWindow", "", WS_OVERLAPPED, 0, 0, 10, 10, nullptr, nullptr,
                            GetModuleHandleA(nullptr), nullptr);
    SetWindowLongPtrA(hwnd_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
  }
  ~CountingWindow() {
    if (IsWindow(hwnd_)) DestroyWindow(hwnd_);
  }
  HWND Handle() const { return hwnd_; }
  int dispatchedDuMessages = 0;

 private:
  static LRESULT CALLBACK Proc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    auto* self = reinterpret_cast<CountingWindow*>(GetWindowLongPtrA(hwnd, GWLP_USERDATA));
    if (self && message == RegisterWindowMessageA(kDuMessageName)) ++self->dispatchedDuMessages;
    return DefWindowProcA(hwnd, message, wParam, lParam);
  }
  HWND hwnd_;
};

UINT PressMessage() { return RegisterWindowMessageA(kDuMessageName); }

// Runs the application's loop over everything queued now.
void Drain() {
  for (int round = 0; round < 5; ++round) {
    Application::Instance().HandleWaitingMessages();
    Sleep(10);
  }
}

class PressRouterTest : public testing::Test {
 protected:
  void SetUp() override { Drain(); }
  std::vector<uint32_t> events;
  std::vector<int32_t> phases;
  void Listen(PressRouter& messager) {
    messager.OnPress = [this](uint32_t code, int32_t phase, HWND box) {
      EXPECT_EQ(box, nullptr) << "no box is open";
      events.push_back(code);
      phases.push_back(phase);
    };
  }
};

}  // namespace

TEST_F(PressRouterTest, OneBroadcastIsOneEventHoweverManyWindows) {
  std::vector<std::unique_ptr<CountingWindow>> windows;
  for (int i = 0; i < 4; ++i) windows.push_back(std::make_unique<CountingWindow>());
  PressRouter messager;
  Listen(messager);

  PostMessageA(HWND_BROADCAST, PressMessage(), 12, 0);
  Drain();
  EXPECT_EQ(events, std::vector<uint32_t>{12});

  // Two quick presses: two events, in the order posted.
  PostMessageA(HWND_BROADCAST, PressMessage(), 5, 0);
  PostMessageA(HWND_BROADCAST, PressMessage(), 6, 0);
  Drain();
  EXPECT_EQ(events, (std::vector<uint32_t>{12, 5, 6}));
}

TEST_F(PressRouterTest, CopiesForOtherWindowsAreDispatchedNormallyAndIgnored) {
  CountingWindow first, second;
  PressRouter messager;
  Listen(messager);

  PostMessageA(first.Handle(), PressMessage(), 1, 0);  // latches on first
  Drain();
  PostMessageA(second.Handle(), PressMessage(), 2, 0);  // no copy for first follows
  Drain();
  EXPECT_EQ(events, std::vector<uint32_t>{1});
  EXPECT_EQ(first.dispatchedDuMessages, 0) << "the acted-on copy is marked handled";
  EXPECT_EQ(second.dispatchedDuMessages, 1) << "the other copy reaches its window";
}

TEST_F(PressRouterTest, AllThirtyTwoBitsOfTheCodeArrive) {
  CountingWindow window;
  PressRouter messager;
  Listen(messager);
  PostMessageA(window.Handle(), PressMessage(), static_cast<WPARAM>(static_cast<uint32_t>(-1)), 0);
  Drain();
  EXPECT_EQ(events, std::vector<uint32_t>{0xFFFFFFFFu});
}

TEST_F(PressRouterTest, ThePhaseInLParamArrivesWithTheCode) {
  CountingWindow window;
  PressRouter messager;
  Listen(messager);
  for (const int32_t phase : {kPressUnphased, kPressDown, kPressRepeat, kPressUp})
    PostMessageA(window.Handle(), PressMessage(), 7, phase);
  Drain();
  EXPECT_EQ(events, (std::vector<uint32_t>{7, 7, 7, 7}));
  EXPECT_EQ(phases, (std::vector<int32_t>{kPressUnphased, kPressDown, kPressRepeat, kPressUp}));
}

TEST_F(PressRouterTest, ALatchedWindowThatIsGoneDoesNotSwallowLaterPresses) {
  auto plugInWindow = std::make_unique<CountingWindow>();
  CountingWindow hostWindow;
  PressRouter messager;
  Listen(messager);
  PostMessageA(plugInWindow->Handle(), PressMessage(), 1, 0);
  Drain();
  plugInWindow.reset();  // as when a plug-in with a window of its own is unloaded
  PostMessageA(HWND_BROADCAST, PressMessage(), 2, 0);
  Drain();
  EXPECT_EQ(events, (std::vector<uint32_t>{1, 2}));
}

TEST_F(PressRouterTest, OtherMessagesReachThePreviousHookUnchangedAndTheHookIsRemovedAtTheEnd) {
  std::vector<MSG> seenByPrevious;
  const MessageHookToken previous =
      Application::Instance().AddMessageHook([&](MSG& msg, bool&) { seenByPrevious.push_back(msg); });
  CountingWindow window;
  {
    PressRouter messager;
    Listen(messager);
    PostMessageA(window.Handle(), WM_USER + 7, 0x1234, 0x5678);
    PostMessageA(window.Handle(), PressMessage(), 3, 0);
    Drain();
    EXPECT_EQ(events, std::vector<uint32_t>{3});
    ASSERT_EQ(seenByPrevious.size(), 1u) << "DU_Message never reaches the previous hook";
    EXPECT_EQ(seenByPrevious[0].message, static_cast<UINT>(WM_USER + 7));
    EXPECT_EQ(seenByPrevious[0].wParam, 0x1234u);
    EXPECT_EQ(seenByPrevious[0].lParam, 0x5678);
    EXPECT_EQ(seenByPrevious[0].hwnd, window.Handle());
  }
  // Gone with the component: DU_Message now passes straight to the old hook.
  PostMessageA(window.Handle(), PressMessage(), 4, 0);
  Drain();
  EXPECT_EQ(events, std::vector<uint32_t>{3});
  EXPECT_EQ(seenByPrevious.size(), 2u);
}

TEST_F(PressRouterTest, APressWithNoHandlerStillLatches) {
  CountingWindow first, second;
  PressRouter messager;
  PostMessageA(first.Handle(), PressMessage(), 1, 0);
  Drain();
  Listen(messager);
  PostMessageA(second.Handle(), PressMessage(), 2, 0);
  PostMessageA(first.Handle(), PressMessage(), 3, 0);
  Drain();
  EXPECT_EQ(events, std::vector<uint32_t>{3});
  EXPECT_EQ(first.dispatchedDuMessages, 0);
}

namespace {

constexpr wchar_t kBoxCaption[] = L"PressRouter box test";
HWND g_pressTarget = nullptr;
bool g_boxLeftOpen = false;

// Two presses, each as a broadcast delivers it while the box is on top: the
// box's own copy first, then the copy for another window.
void CALLBACK PressTwiceWhileTheBoxIsOpen(HWND, UINT, UINT_PTR timer, DWORD) {
  KillTimer(nullptr, timer);
  HWND box = FindWindowW(L"#32770", kBoxCaption);
  for (WPARAM code : {1, 2}) {
    PostMessageW(box, PressMessage(), code, 0);
    PostMessageW(g_pressTarget, PressMessage(), code, 0);
  }
}

// Bounds the test when the presses do not close the box.
void CALLBACK CloseTheBoxLeftOpen(HWND, UINT, UINT_PTR timer, DWORD) {
  KillTimer(nullptr, timer);
  if (HWND box = FindWindowW(L"#32770", kBoxCaption)) {
    g_boxLeftOpen = true;
    PostMessageW(box, WM_COMMAND, IDOK, 0);
  }
}

}  // namespace

// While a message box is open, its loop takes the presses: each press comes
// out once, with the box named, and goes nowhere else. The box's own copy latches
// nothing: the copies still queued when the box has gone are not a press of
// their own.
TEST_F(PressRouterTest, WhileABoxIsOpenEachPressGoesToTheBoxAloneAndOnlyOnce) {
  CountingWindow window;
  g_pressTarget = window.Handle();
  g_boxLeftOpen = false;
  PressRouter messager;
  std::vector<uint32_t> boxPresses;
  messager.OnPress = [&](uint32_t code, int32_t, HWND box) {
    if (!box) {
      events.push_back(code);
      return;
    }
    boxPresses.push_back(code);
    if (code == 2) AnswerMessageBox(box, BoxAnswer::Dismiss);
  };
  const UINT_PTR presses = SetTimer(nullptr, 0, 100, PressTwiceWhileTheBoxIsOpen);
  const UINT_PTR bound = SetTimer(nullptr, 0, 10000, CloseTheBoxLeftOpen);
  EXPECT_EQ(MessageBoxW(nullptr, L"Press me", kBoxCaption, MB_OKCANCEL), IDCANCEL);
  KillTimer(nullptr, presses);
  KillTimer(nullptr, bound);
  EXPECT_FALSE(g_boxLeftOpen);
  Drain();
  EXPECT_EQ(boxPresses, (std::vector<uint32_t>{1, 2}));
  EXPECT_EQ(events, std::vector<uint32_t>{}) << "no press came out without the box";
  EXPECT_EQ(window.dispatchedDuMessages, 0) << "the copies taken by the box's loop reach no window";

  // With the box gone, presses are the handler's again.
  PostMessageA(HWND_BROADCAST, PressMessage(), 3, 0);
  Drain();
  EXPECT_EQ(events, std::vector<uint32_t>{3});
  EXPECT_EQ(boxPresses.size(), 2u);
}
