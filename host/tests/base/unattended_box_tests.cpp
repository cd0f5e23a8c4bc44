// Boxes nobody may answer, in this process's own message loop: a box shown
// while a remote press is handled closes by itself with its default answer,
// any other waits for its user.
#include <gtest/gtest.h>
#include <windows.h>

#include <memory>
#include <string>

#include "host/base/application.h"
#include "host/base/unattended_boxes.h"

namespace {

constexpr wchar_t kCaption[] = L"Unattended test";

// The user who comes at last: cancels the box waitMs after it has appeared
// (however long a loaded machine takes to show it), unless it has closed
// before.
class UserComingBack {
 public:
  explicit UserComingBack(ULONGLONG waitMs) : timer_(SetTimer(nullptr, 0, 50, Look)) {
    came_ = false;
    seen_ = 0;
    waitMs_ = waitMs;
  }
  ~UserComingBack() { KillTimer(nullptr, timer_); }
  bool Came() const { return came_; }

 private:
  static void CALLBACK Look(HWND, UINT, UINT_PTR timer, DWORD) {
    HWND box = FindWindowW(L"#32770", kCaption);
    if (!box || !IsWindowVisible(box)) return;
    if (seen_ == 0) seen_ = GetTickCount64();
    if (GetTickCount64() - seen_ < waitMs_) return;
    KillTimer(nullptr, timer);
    came_ = true;
    PostMessageW(box, WM_COMMAND, IDCANCEL, 0);
  }
  UINT_PTR timer_;
  static bool came_;
  static ULONGLONG seen_;
  static ULONGLONG waitMs_;
};
bool UserComingBack::came_ = false;
ULONGLONG UserComingBack::seen_ = 0;
ULONGLONG UserComingBack::waitMs_ = 0;

class EnvironmentVariable {
 public:
  EnvironmentVariable(const char* name, const char* value) : name_(name) { SetEnvironmentVariableA(name, value); }
  ~EnvironmentVariable() { SetEnvironmentVariableA(name_, nullptr); }

 private:
  const char* name_;
};

}  // namespace

TEST(UnattendedBoxes, TheTimeIsThirtySecondsAndTheTestsCanOnlyShortenIt) {
  struct Case {
    const char* text;
    uint32_t ms;
  };
  const Case cases[] = {
      {nullptr, 30000}, {"", 30000},      {"1500", 1500}, {"1", 1},
      {"30000", 30000}, {"30001", 30000}, {"0", 30000},   {"-5", 30000},
      {"+5", 30000},    {"12ms", 30000},  {" 12", 30000}, {"99999999999999999999", 30000},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(UnattendedBoxTimeoutFrom(c.text), c.ms) << (c.text ? c.text : "(not set)");
  }
  {
    const EnvironmentVariable shorter("KESTRUM_TEST_BOX_TIMEOUT_MS", "250");
    EXPECT_EQ(UnattendedBoxTimeoutMs(), 250u);
  }
  EXPECT_EQ(UnattendedBoxTimeoutMs(), 30000u) << "the shipped time, with the variable unset";
}

TEST(UnattendedBoxes, OnlyABoxShownForARemotePressClosesByItselfWithItsDefaultAnswer) {
  const EnvironmentVariable shorter("KESTRUM_TEST_BOX_TIMEOUT_MS", "300");
  struct Case {
    const char* name;
    bool remotePress;
    UINT type;
    int answer;
  };
  const Case cases[] = {
      {"OK and Cancel", true, MB_OKCANCEL, IDOK},
      {"Cancel the default", true, MB_OKCANCEL | MB_DEFBUTTON2, IDCANCEL},
      {"Yes and No, no Cancel", true, MB_YESNO | MB_ICONQUESTION, IDYES},
      {"OK alone", true, MB_OK | MB_ICONERROR, IDOK},
      {"not from a remote press", false, MB_OKCANCEL, IDCANCEL},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const UserComingBack user(3000);
    std::unique_ptr<RemotePress> press;
    if (c.remotePress) press = std::make_unique<RemotePress>();
    EXPECT_EQ(Application::ShowMessage(L"Anybody there?", kCaption, c.type), c.answer);
    EXPECT_EQ(user.Came(), !c.remotePress) << "the box closed by itself only for a remote press";
    EXPECT_EQ(RemotePress::Running(), c.remotePress) << "the press goes on after its box";
  }
}

// A box that something else opens over the box of a remote press (an error
// from a timer, say) waits for its user; the one below closes once it is on
// top again.
struct NestedBox {
  int answer = 0;
  bool userCame = false;
};
NestedBox g_nested;

void CALLBACK OpenNestedBox(HWND, UINT, UINT_PTR timer, DWORD) {
  KillTimer(nullptr, timer);
  const UserComingBack user(2000);
  g_nested.answer = Application::ShowMessage(L"On top", kCaption, MB_OKCANCEL);
  g_nested.userCame = user.Came();
}

TEST(UnattendedBoxes, ABoxOpenedOverAnUnattendedOneIsNotUnattended) {
  const EnvironmentVariable shorter("KESTRUM_TEST_BOX_TIMEOUT_MS", "600");
  g_nested = {};
  const UINT_PTR opener = SetTimer(nullptr, 0, 100, OpenNestedBox);
  const RemotePress press;
  EXPECT_EQ(Application::ShowMessage(L"Below", L"Unattended below", MB_OKCANCEL), IDOK);
  KillTimer(nullptr, opener);
  EXPECT_EQ(g_nested.answer, IDCANCEL);
  EXPECT_TRUE(g_nested.userCame) << "the box on top waited for its user";
}
