// F1 and the Help button of a running Kestrum.exe: the help file that the
// build made, in the HTML Help viewer of Windows at its contents page.
#include "host/tests/support/settings_fixture.h"

#include <commctrl.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "testsupport/build_paths.h"

namespace {

using namespace settings_ids;

// The title the help file gives the viewer's window.
constexpr wchar_t kHelpTitle[] = L"Kestrum Help";

std::wstring Lower(std::wstring text) {
  std::transform(text.begin(), text.end(), text.begin(), [](wchar_t c) { return towlower(c); });
  return text;
}

std::wstring WideText(const std::string& text) { return {text.begin(), text.end()}; }

std::wstring ImageOf(HANDLE process) {
  wchar_t image[MAX_PATH] = {};
  DWORD length = MAX_PATH;
  return QueryFullProcessImageNameW(process, 0, image, &length) ? std::wstring(image, length) : std::wstring();
}

std::wstring ViewerPath() {
  wchar_t folder[MAX_PATH] = {};
  GetSystemWindowsDirectoryW(folder, MAX_PATH);
  return std::wstring(folder) + L"\\hh.exe";
}

struct TitleSearch {
  std::vector<HWND> found;
};

BOOL CALLBACK MatchHelpTitle(HWND window, LPARAM context) {
  if (IsWindowVisible(window) && WindowText(window) == kHelpTitle) {
    reinterpret_cast<TitleSearch*>(context)->found.push_back(window);
  }
  return TRUE;
}

// Every visible top-level window with the help file's title, of any process.
std::vector<HWND> HelpWindows() {
  TitleSearch search;
  EnumWindows(MatchHelpTitle, reinterpret_cast<LPARAM>(&search));
  return search.found;
}

HWND FirstChildOfClass(HWND window, const wchar_t* className) {
  return FirstDescendant(window, [&](HWND child) {
    wchar_t name[64] = {};
    GetClassNameW(child, name, 64);
    return std::wstring(name) == className;
  });
}

// The entries of the contents file that the help file was built from.
int ContentsEntries() {
  std::ifstream file(BuildDir() + "\\help\\contents.hhc", std::ios::binary);
  const std::string text{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
  int count = 0;
  for (size_t at = text.find("text/sitemap"); at != std::string::npos; at = text.find("text/sitemap", at + 1)) ++count;
  return count;
}

void PressF1() {
  INPUT keys[2] = {};
  for (INPUT& key : keys) {
    key.type = INPUT_KEYBOARD;
    key.ki.wVk = VK_F1;
    key.ki.wScan = 0x3B;
  }
  keys[1].ki.dwFlags = KEYEVENTF_KEYUP;
  SendInput(2, keys, sizeof(INPUT));
}

class HelpTest : public SettingsWindowTest {
 protected:
  void TearDown() override {
    // A viewer outlives Kestrum: close whatever a test left open.
    for (HWND window : HelpWindows()) {
      DWORD id = 0;
      GetWindowThreadProcessId(window, &id);
      KernelHandle viewer(OpenProcess(PROCESS_TERMINATE | SYNCHRONIZE, FALSE, id));
      if (viewer && TerminateProcess(viewer.get(), 1)) WaitForSingleObject(viewer.get(), 5000);
    }
  }

  void InstallHelpFile() {
    std::filesystem::create_directories(folder.Path("Help"));
    std::filesystem::copy_file(StageDir() + "\\Help\\Kestrum.chm", folder.Path("Help\\Kestrum.chm"));
  }

  enum class Ask { F1, HelpButton };
  // With the settings window in front: F1 as the keyboard makes it, the
  // entry list focused; or a click on "&Help".
  void AskForHelp(Ask how) {
    if (how == Ask::F1) {
      FocusControl(entryList);
      PressF1();
    } else {
      FocusControl(Control(kHelpButton));
      Click(Control(kHelpButton));
    }
  }
};

}  // namespace

TEST_F(HelpTest, F1AndTheHelpButtonOpenTheHelpFileAtItsContents) {
  InstallHelpFile();
  ASSERT_NO_FATAL_FAILURE(Start({"plugin_thirtysix"}, "ThirtySix"));
  ASSERT_NO_FATAL_FAILURE(OpenSettings(kGeneralTab));
  ASSERT_TRUE(HelpWindows().empty());
  const std::wstring helpFile = WideText(folder.Path("Help\\Kestrum.chm"));
  const int entries = ContentsEntries();
  ASSERT_GT(entries, 1);

  const struct {
    Ask how;
    const char* name;
  } cases[] = {{Ask::F1, "F1"}, {Ask::HelpButton, "the Help button"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    AskForHelp(c.how);
    std::vector<HWND> viewers;
    ASSERT_TRUE(WaitUntil([&] { return !(viewers = HelpWindows()).empty(); }, kSettingsWait)) << "no viewer";
    ASSERT_EQ(viewers.size(), 1u);
    HWND viewer = viewers[0];

    DWORD id = 0;
    GetWindowThreadProcessId(viewer, &id);
    KernelHandle process(OpenProcess(PROCESS_QUERY_INFORMATION | PROCESS_VM_READ | SYNCHRONIZE, FALSE, id));
    ASSERT_TRUE(process);
    EXPECT_EQ(Lower(ImageOf(process.get())), Lower(ViewerPath()));
    // The file alone, by its full path: the viewer opens it on its default
    // topic, the contents page, with the contents tree beside it.
    EXPECT_EQ(CommandLineOf(process.get()), L"\"" + ViewerPath() + L"\" \"" + helpFile + L"\"");
    HWND tree = nullptr;
    ASSERT_TRUE(WaitUntil([&] { return (tree = FirstChildOfClass(viewer, WC_TREEVIEWW)) != nullptr; }, kSettingsWait));
    EXPECT_EQ(static_cast<int>(SendMessageW(tree, TVM_GETCOUNT, 0, 0)), entries);

    // Asked again, the running viewer comes back to the front: no second one.
    TakeForeground();
    AskForHelp(c.how);
    EXPECT_TRUE(WaitUntil([&] { return GetForegroundWindow() == viewer; }, kSettingsWait));
    Settle();
    EXPECT_EQ(HelpWindows(), std::vector<HWND>{viewer});

    PostMessageW(viewer, WM_CLOSE, 0, 0);
    ASSERT_EQ(WaitForSingleObject(process.get(), kSettingsWait), WAIT_OBJECT_0) << "the viewer ends when closed";
    DWORD exitCode = STILL_ACTIVE;
    ASSERT_TRUE(GetExitCodeProcess(process.get(), &exitCode));
    EXPECT_EQ(exitCode, 0u) << "an orderly end, no crash";
  }
}

TEST_F(HelpTest, WithoutTheHelpFileF1SaysSo) {
  ASSERT_NO_FATAL_FAILURE(Start({"plugin_thirtysix"}, "ThirtySix"));
  ASSERT_NO_FATAL_FAILURE(OpenSettings(kGeneralTab));
  AskForHelp(Ask::F1);
  EXPECT_EQ(AnswerBox("Attention!"), "The help file was not found:\n" + folder.Path("Help\\Kestrum.chm"));
  EXPECT_TRUE(HelpWindows().empty());
}
