// Kestrum.exe under Wine with the example plug-in as its receiver: button
// names written to the example's mailslot, as any program may write them,
// move the on-screen menu.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>
#include <vector>

#include "testsupport/build_paths.h"
#include "testsupport/tuner_plugin_harness.h"
#include "tests/integration/menu_under_remote.h"
#include "win32/handles.h"

using namespace menu_under_remote;

namespace {

// The example's buttons by index: Menu, Up, Down, OK, Back. It posts 28,
// 35, 33, 34 and 8 for them: the menu's four, and one the menu ignores.
constexpr MenuButtons kExampleMenuButtons{1, 2, 3, 0};
constexpr int32_t kBackCode = 8, kDownCode = 33;

// One press: the button's name, written to the mailslot. False while the
// mailslot is not there (the example makes it at its first poll).
bool Press(const std::string& button) {
  HANDLE opened = CreateFileA("\\\\.\\mailslot\\KestrumExample", GENERIC_WRITE, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
  if (opened == INVALID_HANDLE_VALUE) return false;
  const KernelHandle slot(opened);
  DWORD written = 0;
  return WriteFile(slot.get(), button.data(), static_cast<DWORD>(button.size()), &written, nullptr) &&
         written == button.size();
}

}  // namespace

TEST(KestrumWithExample, ButtonNamesInTheMailslotShowMoveAndHideTheMenu) {
  KestrumFolder folder;
  folder.AddPlugin("Example");
  folder.Write("Drivers\\Example\\DuMenu.ini", MenuFile());
  folder.StoreMenuButtons("Example", kExampleMenuButtons.Up, kExampleMenuButtons.Down, kExampleMenuButtons.Select,
                          kExampleMenuButtons.HideShow);
  // A window of this process gets a copy of every broadcast, as Kestrum's do.
  DuMessageCollector posted;

  KestrumProcess kestrum(folder);
  const HWND menu = WaitForBuiltMenu(kestrum);
  ASSERT_NE(menu, nullptr) << Describe(kestrum);

  ASSERT_TRUE(WaitUntil([] { return Press("Menu"); }, kWait)) << "the example's mailslot never appeared";
  ASSERT_TRUE(WaitForVisible(menu, true, kWait));
  ASSERT_TRUE(WaitForMenu(kestrum, {"Player", "Viewer", "Games"}, 0)) << Describe(kestrum);

  struct Step {
    const char* button;
    Rows rows;
    int highlighted;
  };
  const Step steps[] = {
      {"Down", {"Player", "Viewer", "Games"}, 1},
      {"Down", {"Player", "Viewer", "Games"}, 2},
      {"Down", {"Viewer", "Games", "Radio"}, 2},  // off the bottom row: scrolls by one
      {"Up", {"Viewer", "Games", "Radio"}, 1},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.button);
    ASSERT_TRUE(Press(step.button));
    ASSERT_TRUE(WaitForMenu(kestrum, step.rows, step.highlighted)) << Describe(kestrum);
  }

  // Each known name is posted as its code, in order; a name the example
  // does not know posts nothing.
  posted.Take();
  ASSERT_TRUE(Press("Nonsense"));
  ASSERT_TRUE(Press("Back"));
  ASSERT_TRUE(Press("Down"));
  EXPECT_EQ(CodesPostedUntil(posted, kDownCode), (std::vector<int32_t>{kBackCode, kDownCode}));
  EXPECT_TRUE(WaitForMenu(kestrum, {"Viewer", "Games", "Radio"}, 2)) << Describe(kestrum);

  ASSERT_TRUE(Press("Menu"));
  EXPECT_TRUE(WaitForVisible(menu, false, kWait));
  EXPECT_TRUE(kestrum.Running());
}

// The example's status, as the host asks it: ready with its mailslot, and
// failed, saying why, when another program holds the mailslot's name.
TEST(KestrumWithExample, ItsStatusIsReadyWithItsMailslotAndFailedWhenTheNameIsTaken) {
  const std::string example = TestPluginDir() + "\\Example.dll";
  {
    LoadedPlugin plugin(example);
    ASSERT_TRUE(plugin.Loaded());
    EXPECT_EQ(plugin.DriverStatus(), (PluginStatus{kDriverReady, ""}));
    EXPECT_TRUE(plugin.InitCatchDu());
  }
  const HANDLE taken = CreateMailslotA("\\\\.\\mailslot\\KestrumExample", 0, 0, nullptr);
  ASSERT_NE(taken, INVALID_HANDLE_VALUE);
  {
    LoadedPlugin plugin(example);
    ASSERT_TRUE(plugin.Loaded());
    EXPECT_EQ(plugin.DriverStatus(),
              (PluginStatus{kDriverFailed, "the mailslot \\\\.\\mailslot\\KestrumExample is taken"}));
    EXPECT_FALSE(plugin.InitCatchDu());
  }
  CloseHandle(taken);
}
