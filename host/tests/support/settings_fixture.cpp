/*
 * Drives a running Kestrum's settings window from the test. Start fills the folder, launches
 * Kestrum and waits until the stored receiver's plug-in has logged a poll. OpenSettings then finds
 * the settings window, its tab and its entry list, which the other helpers read or act on.
 * Progress is judged from outside: by counting "poll" in each plug-in's log, and by Settle, since
 * every click or key is posted and returns before Kestrum handles it.
 */
#include "host/tests/support/settings_fixture.h"

std::vector<std::wstring> Wide(const std::vector<std::string>& texts) {
  std::vector<std::wstring> wide;
  for (const std::string& text : texts) wide.emplace_back(text.begin(), text.end());
  return wide;
}

namespace {
// Searches again from one past each match, so for "poll" in "poll\npoll" the count is 2; an empty
// text gives 0.
size_t Count(const std::string& text, const std::string& word) {
  size_t count = 0;
  for (size_t at = text.find(word); at != std::string::npos; at = text.find(word, at + 1)) ++count;
  return count;
}
}  // namespace

void SettingsWindowTest::Start(const std::vector<std::string>& plugins, const std::string& storedReceiver,
                               const std::string& morePreferences) {
  for (const std::string& plugin : plugins) {
    folder.AddPlugin(plugin);
    // Every plug-in's receiver gets the default menu buttons, so whichever of them is chosen can
    // steer the menu.
    folder.StoreMenuButtons(ReceiverOf(plugin));
  }
  folder.Write("Preferences.ini", "[Current Driver]\r\nCurrent Driver=" + storedReceiver + "\r\n" + morePreferences);
  kestrum = std::make_unique<KestrumProcess>(folder, "", environment);
  menu = kestrum->WaitForMenuWindow();
  ASSERT_NE(menu, nullptr);
  // Start-up counts as over once the stored receiver's plug-in has logged its first poll, since
  // Polled starts that receiver's count from 0.
  ASSERT_TRUE(WaitUntil([&] { return Polled(storedReceiver); }, kSettingsWait)) << "start-up is over";
}

bool SettingsWindowTest::Polled(const std::string& receiver) {
  const std::string log = folder.Read("Drivers\\" + PluginFile(receiver) + ".log");
  // The map starts each receiver at 0 and keeps the last count. With 3 polls logged and 2 seen
  // before, more is true and 3 is kept, so a second call with no new poll gives false.
  size_t& seen = pollsSeen[receiver];
  const size_t polls = Count(log, "poll");
  const bool more = polls > seen;
  seen = polls;
  return more;
}

std::string SettingsWindowTest::ReceiverOf(const std::string& plugin) {
  if (plugin == "plugin_thirtysix") return "ThirtySix";
  if (plugin == "plugin_thirty") return "Thirty";
  if (plugin == "plugin_boxer") return "Boxer";
  return "Alpha";
}

std::string SettingsWindowTest::PluginFile(const std::string& receiver) {
  if (receiver == "ThirtySix") return "plugin_thirtysix.dll";
  if (receiver == "Thirty") return "plugin_thirty.dll";
  if (receiver == "Boxer") return "plugin_boxer.dll";
  return "plugin_alpha.dll";
}

void SettingsWindowTest::OpenSettings(int tab, From from) {
  if (from == From::LeftClick) {
    PostMessageW(menu, UM_TRAYNOTIFY, 0, WM_LBUTTONDOWN);
  } else {
    PostMessageW(menu, UM_TRAYNOTIFY, 0, WM_RBUTTONDOWN);
    ASSERT_TRUE(ChooseFromPopupMenu(0));
  }
  settings = kestrum->WaitForWindowOfClass("TFormx", kSettingsWait);
  ASSERT_NE(settings, nullptr);
  ASSERT_TRUE(WaitForVisible(settings, true, kSettingsWait));
  // The tab is changed before the entry list is looked up, and Settle then waits until Kestrum has
  // handled the posted arrow keys.
  SelectTab(ControlById(settings, settings_ids::kPageControl), tab);
  entryList = ControlById(settings, settings_ids::kEntryList);
  ASSERT_NE(entryList, nullptr);
  Settle();
}

bool SettingsWindowTest::ChooseFromPopupMenu(int item) {
  HWND popup = nullptr;
  if (!WaitUntil([&] { return (popup = kestrum->FindWindowOfClass("#32768")) != nullptr && IsWindowVisible(popup); },
                 kSettingsWait)) {
    return false;
  }
  // The pop-up menu's loop reads the keys from its thread's queue.
  for (int i = 0; i <= item; ++i) PostMessageW(popup, WM_KEYDOWN, VK_DOWN, 0);
  // Down is posted item + 1 times, so item 0 gets one press, and Return then chooses the
  // highlighted item.
  PostMessageW(popup, WM_KEYDOWN, VK_RETURN, 0);
  return true;
}

int SettingsWindowTest::ReceiverIndex(const std::wstring& name) {
  const std::vector<std::wstring> names = ComboItems(Control(settings_ids::kReceiverList));
  for (size_t i = 0; i < names.size(); ++i) {
    if (names[i] == name) return static_cast<int>(i);
  }
  return -1;
}

HWND SettingsWindowTest::OpenDialog(int button) {
  Click(Control(button));
  HWND dialog = nullptr;
  // The window found last is returned, which is null when no TFormn window appeared in time.
  WaitUntil([&] { return (dialog = kestrum->FindWindowOfClass("TFormn")) && IsWindowVisible(dialog); }, kSettingsWait);
  return dialog;
}

bool SettingsWindowTest::Confirm(HWND dialog) {
  PressKey(ControlById(dialog, settings_ids::kPathField), VK_RETURN);
  return WaitForVisible(dialog, false, kSettingsWait);
}

std::vector<std::string> SettingsWindowTest::MenuRowsShown() {
  TakeForeground();
  PressButton(kHideShowCode);
  // Empty when the menu does not come up within 3 seconds. Otherwise the second press hides it
  // again, so the next call starts from a hidden menu.
  if (!WaitForVisible(menu, true, 3000)) return {};
  std::vector<std::string> rows = kestrum->MenuRowTexts();
  PressButton(kHideShowCode);
  WaitForVisible(menu, false, kSettingsWait);
  return rows;
}

std::vector<std::wstring> SettingsWindowTest::Lines() {
  std::vector<std::wstring> lines = ListBoxLines(entryList);
  if (lines.empty()) {
    ADD_FAILURE() << "the line for all programs is missing";
    return lines;
  }
  EXPECT_EQ(ListBoxItemData(entryList, 0), 0) << "the line for all programs is never ticked";
  // The first line is checked and dropped, so index i of the result is list line EntryLine(i).
  lines.erase(lines.begin());
  return lines;
}

std::vector<bool> SettingsWindowTest::Ticks() {
  std::vector<bool> ticks;
  // Lines() is read again on each pass, and each entry's item data, nonzero for a tick, is read at
  // EntryLine(i).
  for (size_t i = 0; i < Lines().size(); ++i) {
    ticks.push_back(ListBoxItemData(entryList, EntryLine(static_cast<int>(i))) != 0);
  }
  return ticks;
}

void SettingsWindowTest::Settle() {
  EXPECT_TRUE(kestrum->Settle(kSettingsWait)) << "Kestrum handles what was posted to it";
}

std::string SettingsWindowTest::AnswerBox(const std::string& caption) {
  HWND box = kestrum->WaitForMessageBox(caption, kSettingsWait);
  if (!box) return "(no box)";
  const std::string text = KestrumProcess::MessageBoxText(box);
  KestrumProcess::PressOk(box);
  // Waits for the box to be destroyed, so that a later AnswerBox with the same caption cannot find
  // this one.
  WaitUntil([&] { return !IsWindow(box); }, kSettingsWait);
  return text;
}
