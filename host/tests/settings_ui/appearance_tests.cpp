// The settings window's "Additional" page on a running Kestrum.exe: colours,
// the buttons that steer the menu, rows and speed, stored and sent to the
// on-screen menu, which is read back off the screen.
#include <algorithm>
#include <cstdlib>

#include "host/tests/support/settings_fixture.h"

#include <commctrl.h>

namespace {

using namespace settings_ids;

constexpr COLORREF kNavy = RGB(0, 0, 0x80);

std::string Menu(int entries) {
  const char* names[] = {"Player", "Viewer", "Radio", "Games"};
  std::string text;
  for (int i = 0; i < entries; ++i)
    text += std::string("[") + names[i] + "]\r\nExeFileName=C:\\Programs\\" + names[i] + ".exe\r\n";
  return text;
}

class AppearanceTest : public SettingsWindowTest {
 protected:
  int IndexOf(HWND combo, const std::wstring& text) {
    const std::vector<std::wstring> items = ComboItems(combo);
    const auto found = std::find(items.begin(), items.end(), text);
    return found == items.end() ? -1 : static_cast<int>(found - items.begin());
  }
  int Selection(int id) { return static_cast<int>(SendMessageW(Control(id), CB_GETCURSEL, 0, 0)); }
  std::wstring SelectedText(int id) {
    const int index = Selection(id);
    return index < 0 ? L"" : ComboItems(Control(id))[static_cast<size_t>(index)];
  }
  std::string Stored(const std::string& file, const std::string& key) {
    const std::string text = folder.Read(file);
    const size_t at = text.find("\n" + key + "=");
    if (at == std::string::npos) return "(none)";
    const size_t start = at + key.size() + 2;
    return text.substr(start, text.find_first_of("\r\n", start) - start);
  }
  // The menu shown by the remote, with the setting window out of the way.
  std::vector<MenuRowView> ShowMenu() {
    TakeForeground();
    PressButton(kHideShowCode);
    WaitForVisible(menu, true, kSettingsWait);
    return kestrum->MenuRows();
  }
  int RowInColour(COLORREF colour, int expected) {
    return Eventually([&] { return RowShowingColour(kestrum->MenuRows(), colour); }, expected);
  }
  // The median gap between the receiver plug-in's next polls, read from the
  // times the plug-in notes, or -1 when fewer than three polls came: polling
  // that stopped must not pass for any interval.
  int PollInterval(const std::string& receiver) {
    const std::string file = "Drivers\\" + PluginFile(receiver) + ".polls";
    const auto times = [&] {
      std::vector<long long> values;
      std::string text = folder.Read(file);
      for (size_t at = 0; at < text.size();) {
        const size_t end = text.find("\r\n", at);
        if (end == std::string::npos) break;
        values.push_back(std::stoll(text.substr(at, end - at)));
        at = end + 2;
      }
      return values;
    };
    const size_t before = times().size();
    const bool polled = WaitUntil([&] { return times().size() >= before + 10; }, kSettingsWait);
    std::vector<long long> now = times();
    std::vector<long long> gaps;
    for (size_t i = before + 1; i < now.size(); ++i) gaps.push_back(now[i] - now[i - 1]);
    EXPECT_TRUE(polled) << "only " << now.size() - before << " polls in " << kSettingsWait << " ms";
    if (gaps.size() < 2) return -1;
    std::nth_element(gaps.begin(), gaps.begin() + gaps.size() / 2, gaps.end());
    return static_cast<int>(gaps[gaps.size() / 2]);
  }
  // Which of the intervals the settings can give the measured one is, with
  // wide bounds: the gaps are wall-clock time on a loaded machine, and the
  // slider's mapping has its own unit test. -1 for no measurement.
  static int Nearest(int measured) {
    if (measured <= 0) return -1;
    int best = 100;
    for (int candidate : {100, 130, 200}) {
      if (std::abs(measured - candidate) < std::abs(measured - best)) best = candidate;
    }
    return best;
  }
};

}  // namespace

TEST_F(AppearanceTest, PickedColoursRecolourTheMenuAndAreStoredAsSignedDecimals) {
  folder.Write("Drivers\\ThirtySix\\DuMenu.ini", Menu(3));
  ASSERT_NO_FATAL_FAILURE(Start({"plugin_thirtysix"}, "ThirtySix"));
  ASSERT_NO_FATAL_FAILURE(OpenSettings(kAdditionalTab));
  EXPECT_EQ(SelectedText(kActiveBox), L"Navy");
  EXPECT_EQ(SelectedText(kPassiveBox), L"Sky blue");
  EXPECT_EQ(SelectedText(kBackgroundBox), L"Cream");
  EXPECT_EQ(ComboItems(Control(kActiveBox)).front(), L"Custom...");

  PickComboItem(Control(kActiveBox), IndexOf(Control(kActiveBox), L"Red"));
  PickComboItem(Control(kPassiveBox), IndexOf(Control(kPassiveBox), L"Lime green"));
  PickComboItem(Control(kBackgroundBox), IndexOf(Control(kBackgroundBox), L"Button face"));
  Settle();
  EXPECT_EQ(Stored("Preferences.ini", "ActiveMenuItem"), "255");
  EXPECT_EQ(Stored("Preferences.ini", "PassiveMenuItem"), "65280");
  EXPECT_EQ(Stored("Preferences.ini", "Background"), "-2147483633");
  ShowMenu();
  EXPECT_EQ(RowInColour(RGB(0xFF, 0, 0), 0), 0) << "the highlighted row";
  EXPECT_EQ(RowInColour(RGB(0, 0xFF, 0), 1), 1) << "the next row";
  EXPECT_EQ(RowInColour(kNavy, -1), -1);
}

TEST_F(AppearanceTest, StoredColoursComeBackAndAnUnlistedOneIsTheCustomColour) {
  folder.Write("Drivers\\ThirtySix\\DuMenu.ini", Menu(3));
  ASSERT_NO_FATAL_FAILURE(Start({"plugin_thirtysix"}, "ThirtySix",
                                "[ColorScheme]\r\nActiveMenuItem=-2147483624\r\nPassiveMenuItem=1193046\r\n"
                                "Background=16777215\r\n"));
  ASSERT_NO_FATAL_FAILURE(OpenSettings(kAdditionalTab));
  EXPECT_EQ(SelectedText(kActiveBox), L"Tooltip background") << "the tooltip colour";
  EXPECT_EQ(Selection(kPassiveBox), 0) << "0x123456 has no name: the custom entry";
  EXPECT_EQ(SelectedText(kBackgroundBox), L"White");
  ShowMenu();
  EXPECT_EQ(RowInColour(RGB(0x56, 0x34, 0x12), 1), 1) << "the custom colour reaches the menu";
  EXPECT_EQ(RowInColour(GetSysColor(COLOR_INFOBK), 0), 0);
}

TEST_F(AppearanceTest, MissingKeysLeaveTheMenusOwnLookAndSendNothing) {
  folder.Write("Drivers\\ThirtySix\\DuMenu.ini", Menu(4));
  ASSERT_NO_FATAL_FAILURE(Start({"plugin_thirtysix"}, "ThirtySix"));
  const std::vector<MenuRowView> rows = ShowMenu();
  EXPECT_EQ(rows.size(), 3u) << "the menu's own row count";
  EXPECT_EQ(RowInColour(kNavy, 0), 0) << "the menu's own colours";
  EXPECT_EQ(folder.Read("Preferences.ini").find("ColorScheme"), std::string::npos) << "nothing written";
  EXPECT_EQ(folder.Read("Preferences.ini").find("Others"), std::string::npos);
}

TEST_F(AppearanceTest, AStoredRowCountOutsideOneToFourIsStoredAndSentAsZero) {
  folder.Write("Drivers\\ThirtySix\\DuMenu.ini", Menu(4));
  ASSERT_NO_FATAL_FAILURE(Start({"plugin_thirtysix"}, "ThirtySix", "[Others]\r\nMenuLabelsCount=7\r\nDuSpeed=70\r\n"));
  ASSERT_NO_FATAL_FAILURE(OpenSettings(kAdditionalTab));
  EXPECT_EQ(Selection(kRowCountList), -1);
  EXPECT_EQ(Stored("Preferences.ini", "MenuLabelsCount"), "0");
  EXPECT_EQ(ShowMenu().size(), 1u) << "no row count chosen: one row still shows";
}

TEST_F(AppearanceTest, StoredSpeedAndRowsComeBackAndTheSliderSetsThePollInterval) {
  folder.Write("Drivers\\ThirtySix\\DuMenu.ini", Menu(4));
  ASSERT_NO_FATAL_FAILURE(Start({"plugin_thirtysix"}, "ThirtySix", "[Others]\r\nMenuLabelsCount=2\r\nDuSpeed=70\r\n"));
  EXPECT_EQ(ShowMenu().size(), 2u);
  PressButton(kHideShowCode);
  EXPECT_EQ(Nearest(PollInterval("ThirtySix")), 130);

  ASSERT_NO_FATAL_FAILURE(OpenSettings(kAdditionalTab));
  EXPECT_EQ(SelectedText(kRowCountList), L"2");
  PressKey(Control(kSpeedSlider), VK_HOME);  // the slowest
  Settle();
  EXPECT_EQ(Stored("Preferences.ini", "DuSpeed"), "0");
  EXPECT_EQ(Nearest(PollInterval("ThirtySix")), 200);
  PressKey(Control(kSpeedSlider), VK_END);  // the fastest
  Settle();
  EXPECT_EQ(Stored("Preferences.ini", "DuSpeed"), "100");
  EXPECT_EQ(Nearest(PollInterval("ThirtySix")), 100);
}

// The slider's thumb, in its client area. TBM_GETTHUMBRECT writes into the
// slider's own process, so the rectangle is lent from there.
RECT ThumbRect(HWND slider, HANDLE process) {
  RECT rect{};
  void* remote = VirtualAllocEx(process, nullptr, sizeof rect, MEM_COMMIT, PAGE_READWRITE);
  if (!remote) return rect;
  SendMessageW(slider, TBM_GETTHUMBRECT, 0, reinterpret_cast<LPARAM>(remote));
  ReadProcessMemory(process, remote, &rect, sizeof rect, nullptr);
  VirtualFreeEx(process, remote, 0, MEM_RELEASE);
  return rect;
}

ULONGLONG LastWritten(const std::string& path) {
  WIN32_FILE_ATTRIBUTE_DATA data{};
  if (!GetFileAttributesExA(path.c_str(), GetFileExInfoStandard, &data)) return 0;
  return (static_cast<ULONGLONG>(data.ftLastWriteTime.dwHighDateTime) << 32) | data.ftLastWriteTime.dwLowDateTime;
}

// A drag passes many positions: the file is written, and the menu told, once,
// where the thumb is let go.
TEST_F(AppearanceTest, ADragOfTheSpeedSliderIsStoredOnceWhereItEnds) {
  folder.Write("Drivers\\ThirtySix\\DuMenu.ini", Menu(2));
  ASSERT_NO_FATAL_FAILURE(Start({"plugin_thirtysix"}, "ThirtySix", "[Others]\r\nMenuLabelsCount=2\r\nDuSpeed=0\r\n"));
  ASSERT_NO_FATAL_FAILURE(OpenSettings(kAdditionalTab));
  const HWND slider = Control(kSpeedSlider);
  const std::string preferences = folder.Path("Preferences.ini");
  const auto position = [&] { return static_cast<int>(SendMessageW(slider, TBM_GETPOS, 0, 0)); };
  ASSERT_EQ(position(), 0);

  // A keyboard step that changes nothing writes nothing.
  const ULONGLONG before = LastWritten(preferences);
  ASSERT_NE(before, 0u);
  PressKey(slider, VK_HOME);
  Settle();
  EXPECT_EQ(LastWritten(preferences), before) << "Home at the start: no change, no write";

  const RECT thumb = ThumbRect(slider, kestrum->Handle());
  ASSERT_GT(thumb.right, thumb.left);
  const int y = (thumb.top + thumb.bottom) / 2;
  int x = (thumb.left + thumb.right) / 2;
  PostMessageW(slider, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(x, y));
  std::vector<int> passed;
  for (int step = 0; step < 5; ++step) {
    x += 25;
    PostMessageW(slider, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(x, y));
    Settle();
    passed.push_back(position());
    EXPECT_EQ(Stored("Preferences.ini", "DuSpeed"), "0") << "while dragged, at " << passed.back();
    EXPECT_EQ(LastWritten(preferences), before) << "while dragged, at " << passed.back();
  }
  // Wine may slip in a mouse move of its own from where the real pointer is
  // (the trackbar holds the capture during a drag), so the thumb need not go
  // only one way: it must have left its start.
  EXPECT_GT(*std::max_element(passed.begin(), passed.end()), 0) << "the thumb moved along";
  PostMessageW(slider, WM_LBUTTONUP, 0, MAKELPARAM(x, y));
  Settle();
  const ULONGLONG written = LastWritten(preferences);
  EXPECT_NE(written, before) << "written where the drag ended";
  EXPECT_EQ(Stored("Preferences.ini", "DuSpeed"), std::to_string(position()));
  EXPECT_EQ(position(), passed.back());
  Settle();
  EXPECT_EQ(LastWritten(preferences), written) << "and once";
}

TEST_F(AppearanceTest, EachReceiverSteersTheMenuWithItsOwnStoredButtons) {
  folder.Write("Drivers\\ThirtySix\\DuMenu.ini", Menu(3));
  folder.Write("Drivers\\Thirty\\DuMenu.ini", Menu(2));
  ASSERT_NO_FATAL_FAILURE(Start({"plugin_thirtysix", "plugin_thirty"}, "ThirtySix"));
  // Up and select on one button; Thirty has none stored.
  folder.StoreMenuButtons("ThirtySix", 5, 6, 5, 7);
  folder.Write("Drivers\\Thirty\\Preferences.ini", "");
  ASSERT_NO_FATAL_FAILURE(OpenSettings(kLocalizationTab));
  HWND receivers = Control(kReceiverList);
  const int thirty = ReceiverIndex(L"Thirty");
  PickComboItem(receivers, thirty);
  Settle();
  for (int i = 0; i < 4; ++i) EXPECT_EQ(Selection(kControlListFirst + i), -1) << i;
  EXPECT_EQ(Stored("Drivers\\Thirty\\Preferences.ini", "Up"), "-1");
  EXPECT_EQ(Stored("Drivers\\Thirty\\Preferences.ini", "HideShow"), "-1");
  TakeForeground();
  PressButton(28);
  PressButton(7);
  EXPECT_FALSE(WaitForVisible(menu, true, 1000)) << "no button steers the menu";

  PickComboItem(receivers, 1 - thirty);
  Settle();
  EXPECT_EQ(Selection(kControlListFirst + 0), 5);
  EXPECT_EQ(Selection(kControlListFirst + 1), 6);
  EXPECT_EQ(Selection(kControlListFirst + 2), 5);
  EXPECT_EQ(Selection(kControlListFirst + 3), 7);
  TakeForeground();
  PressButton(7);
  ASSERT_TRUE(WaitForVisible(menu, true, kSettingsWait));
  PressButton(6);
  EXPECT_EQ(RowInColour(kNavy, 1), 1);
  // Button 5 moves up and selects: the highlighted entry, Player, is started.
  PressButton(5);
  EXPECT_EQ(AnswerBox("Attention!"), "It`s imposible to run ' C:\\Programs\\Player.exe '");
}

TEST_F(AppearanceTest, APressTeachesTheFocusedMenuButtonList) {
  folder.Write("Drivers\\ThirtySix\\DuMenu.ini", Menu(3));
  ASSERT_NO_FATAL_FAILURE(Start({"plugin_thirtysix"}, "ThirtySix"));
  ASSERT_NO_FATAL_FAILURE(OpenSettings(kAdditionalTab));
  FocusControl(Control(kControlListFirst + 0));  // "Cursor up:"
  PressButton(28);                               // hide/show, but the settings window is in front
  Settle();
  EXPECT_EQ(Selection(kControlListFirst + 0), 28);
  EXPECT_EQ(Stored("Drivers\\ThirtySix\\Preferences.ini", "Up"), "28");
  EXPECT_FALSE(IsWindowVisible(menu)) << "the press was the settings window's";

  FocusControl(Control(kControlListFirst + 0));
  PressButton(12);
  Settle();
  EXPECT_EQ(Selection(kControlListFirst + 0), 12);
  TakeForeground();
  PressButton(28);
  ASSERT_TRUE(WaitForVisible(menu, true, kSettingsWait));
  PressButton(33);
  EXPECT_EQ(RowInColour(kNavy, 1), 1);
  PressButton(12);
  EXPECT_EQ(RowInColour(kNavy, 0), 0) << "the learned button moves up";
}

// Wine's desktop is one display: whichever display is chosen, the menu
// stands in the middle of its work area, a stored display that is gone
// included; the list keeps the gone one, so the page shows what is stored.
TEST_F(AppearanceTest, TheMenuCentresOnTheChosenDisplayAndAGoneOneFallsBackToTheMainOne) {
  folder.Write("Drivers\\ThirtySix\\DuMenu.ini", Menu(3));
  ASSERT_NO_FATAL_FAILURE(Start({"plugin_thirtysix"}, "ThirtySix", "[Others]\r\nMenuMonitor=3\r\n"));
  const auto centredOnWorkArea = [&] {
    MONITORINFO display{};
    display.cbSize = sizeof display;
    GetMonitorInfoW(MonitorFromPoint({0, 0}, MONITOR_DEFAULTTOPRIMARY), &display);
    RECT shown;
    GetWindowRect(menu, &shown);
    const int dx = (shown.left + shown.right) - (display.rcWork.left + display.rcWork.right);
    const int dy = (shown.top + shown.bottom) - (display.rcWork.top + display.rcWork.bottom);
    return std::abs(dx) <= 1 && std::abs(dy) <= 1;
  };
  ShowMenu();
  EXPECT_TRUE(centredOnWorkArea()) << "display 3 is gone: the main display";
  PressButton(kHideShowCode);
  WaitForVisible(menu, false, kSettingsWait);

  ASSERT_NO_FATAL_FAILURE(OpenSettings(kAdditionalTab));
  const std::vector<std::wstring> items = ComboItems(Control(kMenuDisplayList));
  ASSERT_EQ(items.size(), 5u);
  EXPECT_EQ(items[0], L"Main display");
  EXPECT_EQ(items[1], L"The display of the program in front");
  EXPECT_EQ(items[2].rfind(L"1: ", 0), 0u) << "the one display, by number and name";
  EXPECT_EQ(items[4], L"Display 3 (not connected)");
  EXPECT_EQ(Selection(kMenuDisplayList), 4);

  for (const auto& [item, stored] : {std::pair<int, const char*>{1, "-1"}, {2, "1"}, {0, "0"}}) {
    PickComboItem(Control(kMenuDisplayList), item);
    Settle();
    EXPECT_EQ(Stored("Preferences.ini", "MenuMonitor"), stored);
    ShowMenu();
    EXPECT_TRUE(centredOnWorkArea()) << "choice " << stored;
    PressButton(kHideShowCode);
    WaitForVisible(menu, false, kSettingsWait);
  }
  EXPECT_EQ(ComboItems(Control(kMenuDisplayList)).size(), 3u) << "nothing gone is stored any more";
}

// On the test session's 1920 x 1080 display: a file without the key keeps
// the 362 x 296 box; Large is about half the display's width and Full
// screen covers it; each choice is stored and sent at once.
TEST_F(AppearanceTest, TheMenuSizeIsStoredAndSetsTheMenuOnItsDisplay) {
  folder.Write("Drivers\\ThirtySix\\DuMenu.ini", Menu(4));
  ASSERT_NO_FATAL_FAILURE(Start({"plugin_thirtysix"}, "ThirtySix"));
  MONITORINFO display{};
  display.cbSize = sizeof display;
  GetMonitorInfoW(MonitorFromPoint({0, 0}, MONITOR_DEFAULTTOPRIMARY), &display);
  const LONG displayWidth = display.rcMonitor.right - display.rcMonitor.left;
  const auto shownSize = [&] {
    ShowMenu();
    RECT shown{};
    GetWindowRect(menu, &shown);
    PressButton(kHideShowCode);
    WaitForVisible(menu, false, kSettingsWait);
    return shown;
  };
  RECT shown = shownSize();
  EXPECT_EQ(shown.right - shown.left, 362) << "no MenuSize: Classic";
  EXPECT_EQ(shown.bottom - shown.top, 296);

  ASSERT_NO_FATAL_FAILURE(OpenSettings(kAdditionalTab));
  EXPECT_EQ(ComboItems(Control(kMenuSizeList)), (std::vector<std::wstring>{L"Classic", L"Large", L"Full screen"}));
  EXPECT_EQ(Selection(kMenuSizeList), 0);
  PickComboItem(Control(kMenuSizeList), 1);
  Settle();
  EXPECT_EQ(Stored("Preferences.ini", "MenuSize"), "1");
  shown = shownSize();
  EXPECT_GE((shown.right - shown.left) * 100, displayWidth * 40) << shown.right - shown.left;
  EXPECT_LE((shown.right - shown.left) * 100, displayWidth * 60) << shown.right - shown.left;
  EXPECT_EQ(kestrum->MenuRowTexts(), (std::vector<std::string>{"Player", "Viewer", "Radio", "Games"}))
      << "every entry on a row of its own, whatever the row count";

  PickComboItem(Control(kMenuSizeList), 2);
  Settle();
  EXPECT_EQ(Stored("Preferences.ini", "MenuSize"), "2");
  shown = shownSize();
  EXPECT_TRUE(EqualRect(&shown, &display.rcMonitor)) << "Full screen covers the display";

  PickComboItem(Control(kMenuSizeList), 0);
  Settle();
  EXPECT_EQ(Stored("Preferences.ini", "MenuSize"), "0");
  shown = shownSize();
  EXPECT_EQ(shown.right - shown.left, 362);
  EXPECT_EQ(shown.bottom - shown.top, 296);
}

TEST_F(AppearanceTest, ControlMessagesFromAnotherProcessAreIgnored) {
  folder.Write("Drivers\\ThirtySix\\DuMenu.ini", Menu(3));
  ASSERT_NO_FATAL_FAILURE(Start({"plugin_thirtysix"}, "ThirtySix"));
  const int32_t record[4] = {1, 2, 3, 4};  // an address that means nothing to Kestrum
  for (UINT message : {UM_SETCOLOURS, UM_SETCONTROLBUTTONS, UM_SETSPEEDANDROWS, UM_SETMENUDISPLAY, UM_SETMENUSIZE}) {
    PostMessageW(menu, message, 0, 0x10);
    DWORD_PTR ignored = 0;
    SendMessageTimeoutW(menu, message, 0, reinterpret_cast<LPARAM>(record), SMTO_ABORTIFHUNG, 5000, &ignored);
  }
  ASSERT_TRUE(kestrum->Settle(kSettingsWait)) << "the posted ones were handled too";
  ASSERT_TRUE(kestrum->Running()) << "exit code " << kestrum->ExitCode();
  const std::vector<MenuRowView> rows = ShowMenu();
  EXPECT_EQ(rows.size(), 3u);
  EXPECT_EQ(RowInColour(kNavy, 0), 0) << "colours, buttons and rows are as they were";
  RECT shown{};
  GetWindowRect(menu, &shown);
  EXPECT_EQ(shown.right - shown.left, 362) << "the size is as it was: Classic";
  EXPECT_EQ(shown.bottom - shown.top, 296);
}

// "Show keys", the fifth menu control, is kept with the four others; a file
// from before it (without KeyHelp) still loads the four, and stores it as -1.
TEST_F(AppearanceTest, TheShowKeysButtonIsStoredWithTheOthersAndAFileWithoutItStillLoads) {
  folder.Write("Drivers\\ThirtySix\\DuMenu.ini", Menu(3));
  folder.Write("Drivers\\Thirty\\DuMenu.ini", Menu(2));
  ASSERT_NO_FATAL_FAILURE(Start({"plugin_thirtysix", "plugin_thirty"}, "ThirtySix"));
  const std::string file = "Drivers\\ThirtySix\\Preferences.ini";
  const int showKeys = kControlListFirst + 4;
  ASSERT_NO_FATAL_FAILURE(OpenSettings(kAdditionalTab));
  EXPECT_EQ(Selection(kControlListFirst + 0), 35);
  EXPECT_EQ(Selection(kControlListFirst + 3), 28) << "the four load though KeyHelp is missing";
  EXPECT_EQ(Selection(showKeys), -1);
  EXPECT_EQ(Stored(file, "KeyHelp"), "-1");
  EXPECT_EQ(ComboItems(Control(showKeys)).size(), 36u) << "the receiver's buttons";

  PickComboItem(Control(showKeys), 9);
  Settle();
  EXPECT_EQ(Stored(file, "KeyHelp"), "9");
  EXPECT_EQ(Stored(file, "HideShow"), "28");

  // Away to another receiver and back: it comes back from the file.
  ASSERT_NO_FATAL_FAILURE(OpenSettings(kLocalizationTab));
  HWND receivers = Control(kReceiverList);
  const int thirty = ReceiverIndex(L"Thirty");
  PickComboItem(receivers, thirty);
  Settle();
  EXPECT_EQ(Selection(showKeys), -1);
  EXPECT_EQ(Stored("Drivers\\Thirty\\Preferences.ini", "KeyHelp"), "-1");
  PickComboItem(receivers, 1 - thirty);
  Settle();
  EXPECT_EQ(Selection(showKeys), 9);
  EXPECT_EQ(Selection(kControlListFirst + 2), 34);
}

// "Long press (ms):" shows 400 until one is stored; what is typed is
// stored when the box loses the focus, brought within 200 to 2000.
TEST_F(AppearanceTest, TheLongPressThresholdIsStoredWithinItsBounds) {
  folder.Write("Drivers\\ThirtySix\\DuMenu.ini", Menu(4));
  ASSERT_NO_FATAL_FAILURE(Start({"plugin_thirtysix"}, "ThirtySix"));
  ASSERT_NO_FATAL_FAILURE(OpenSettings(kAdditionalTab));
  const HWND box = Control(kLongPressEdit);
  EXPECT_EQ(WindowText(box), L"400");
  const struct {
    const wchar_t* typed;
    const char* stored;
    const wchar_t* shown;
  } cases[] = {{L"250", "250", L"250"}, {L"5", "200", L"200"}, {L"99999", "2000", L"2000"}};
  for (const auto& c : cases) {
    FocusControl(box);
    Retype(box, c.typed);
    // The typed characters are posted: in the box before the focus leaves it.
    Settle();
    FocusControl(Control(kMenuSizeList));
    Settle();
    EXPECT_EQ(Stored("Preferences.ini", "LongPressMs"), c.stored) << c.typed;
    EXPECT_EQ(WindowText(box), c.shown) << c.typed;
  }
}
