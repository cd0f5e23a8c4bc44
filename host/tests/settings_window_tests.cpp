// The settings window of a running Kestrum.exe, worked as a user works it:
// the tray opens it, and clicks, ticks, typed characters and keys reach its
// controls as window messages from this process.
#include <gtest/gtest.h>
#include <windows.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "host/menu_messages.h"
#include "host/settings_ids.h"
#include "host/tests/kestrum_process.h"
#include "host/tests/window_driver.h"

namespace {

using namespace settings_ids;

constexpr unsigned kWait = 15000;
constexpr uint32_t kHideShow = 28;  // the menu's built-in hide/show code
enum Tab { kGeneralTab = 0, kLocalizationTab = 2 };

const char kPlayerPath[] = "C:\\Programs\\player.exe";
const char kViewerPath[] = "C:\\Programs\\viewer.exe";

std::string TwoEntryMenu() {
  return std::string("[Player]\r\nExeFileName=") + kPlayerPath + "\r\nVisible=1\r\n3=17,67\r\n" +
         "[Viewer]\r\nExeFileName=" + kViewerPath + "\r\nVisible=1\r\n";
}

std::vector<std::wstring> Wide(const std::vector<std::string>& texts) {
  std::vector<std::wstring> wide;
  for (const std::string& text : texts) wide.emplace_back(text.begin(), text.end());
  return wide;
}

class SettingsWindowTest : public testing::Test {
 protected:
  // Kestrum with these plug-ins, the first named receiver stored as chosen.
  void Start(const std::vector<std::string>& plugins, const std::string& storedReceiver) {
    for (const std::string& plugin : plugins) folder.AddPlugin(plugin);
    folder.Write("Preferences.ini", "[Current Driver]\r\nCurrent Driver=" + storedReceiver + "\r\n");
    kestrum = std::make_unique<KestrumProcess>(folder);
    menu = kestrum->WaitForMenuWindow();
    ASSERT_NE(menu, nullptr);
    ASSERT_TRUE(WaitUntil([&] { return Polled(storedReceiver); }, kWait)) << "start-up is over";
  }

  // Whether the plug-in of this receiver was polled since the last call.
  bool Polled(const std::string& receiver) {
    const std::string log = folder.Read("Drivers\\" + PluginFile(receiver) + ".log");
    size_t& seen = pollsSeen[receiver];
    const size_t polls = Count(log, "poll");
    const bool more = polls > seen;
    seen = polls;
    return more;
  }
  static size_t Count(const std::string& text, const std::string& word) {
    size_t count = 0;
    for (size_t at = text.find(word); at != std::string::npos; at = text.find(word, at + 1)) ++count;
    return count;
  }
  static std::string PluginFile(const std::string& receiver) {
    if (receiver == "ThirtySix") return "plugin_thirtysix.dll";
    if (receiver == "Thirty") return "plugin_thirty.dll";
    if (receiver == "Boxer") return "plugin_boxer.dll";
    return "plugin_alpha.dll";
  }

  // A left click on the tray icon opens the settings window, and so does
  // "Preferences...", the first item of the icon's pop-up menu.
  enum class From { LeftClick, PopupMenu };
  void OpenSettings(int tab, From from = From::LeftClick) {
    if (from == From::LeftClick) {
      PostMessageW(menu, UM_TRAYNOTIFY, 0, WM_LBUTTONDOWN);
    } else {
      PostMessageW(menu, UM_TRAYNOTIFY, 0, WM_RBUTTONDOWN);
      HWND popup = nullptr;
      ASSERT_TRUE(WaitUntil(
          [&] { return (popup = kestrum->FindWindowOfClass("#32768")) != nullptr && IsWindowVisible(popup); }, kWait));
      // The pop-up menu's loop reads the keys from its thread's queue.
      PostMessageW(popup, WM_KEYDOWN, VK_DOWN, 0);
      PostMessageW(popup, WM_KEYDOWN, VK_RETURN, 0);
    }
    settings = kestrum->WaitForWindowOfClass("TFormx", kWait);
    ASSERT_NE(settings, nullptr);
    ASSERT_TRUE(WaitForVisible(settings, true, kWait));
    SelectTab(ControlById(settings, kPageControl), tab);
    entryList = ControlById(settings, kEntryList);
    ASSERT_NE(entryList, nullptr);
  }
  HWND Control(int id) { return ControlById(settings, id); }

  // Clicks a button that opens the entry dialog, and waits for the dialog.
  HWND OpenDialog(int button) {
    Click(Control(button));
    HWND dialog = nullptr;
    WaitUntil([&] { return (dialog = kestrum->FindWindowOfClass("TFormn")) && IsWindowVisible(dialog); }, kWait);
    return dialog;
  }
  // Enter in the path field presses the default button, OK.
  bool Confirm(HWND dialog) {
    PressKey(ControlById(dialog, kPathField), VK_RETURN);
    return WaitForVisible(dialog, false, kWait);
  }

  // What the on-screen menu shows once the remote brings it up.
  std::vector<std::string> MenuRowsShown() {
    PressButton(kHideShow);
    if (!WaitForVisible(menu, true, 3000)) return {};
    std::vector<std::string> rows = kestrum->MenuRowTexts();
    PressButton(kHideShow);
    WaitForVisible(menu, false, kWait);
    return rows;
  }

  std::vector<std::wstring> Lines() { return ListBoxLines(entryList); }
  std::vector<bool> Ticks() {
    std::vector<bool> ticks;
    for (size_t i = 0; i < Lines().size(); ++i) ticks.push_back(ListBoxItemData(entryList, static_cast<int>(i)) != 0);
    return ticks;
  }
  std::wstring PathLabel() { return WindowText(Control(kPathLabel)); }
  // Waits until everything posted to Kestrum so far has been handled: all
  // its windows share one thread and one queue, so a token posted now comes
  // out after them. The token is item data of the receiver list, which
  // Kestrum does not use.
  void Settle() {
    HWND receivers = Control(kReceiverList);
    const LPARAM token = ++settleToken;
    PostMessageW(receivers, CB_SETITEMDATA, 0, token);
    WaitUntil([&] { return SendMessageW(receivers, CB_GETITEMDATA, 0, 0) == token; }, kWait);
  }
  // The box of this caption: its text, after which it is answered with OK.
  std::string AnswerBox(const std::string& caption) {
    HWND box = kestrum->WaitForMessageBox(caption, kWait);
    if (!box) return "(no box)";
    const std::string text = KestrumProcess::MessageBoxText(box);
    KestrumProcess::PressOk(box);
    WaitUntil([&] { return !IsWindow(box); }, kWait);
    return text;
  }

  KestrumFolder folder;
  std::unique_ptr<KestrumProcess> kestrum;
  std::map<std::string, size_t> pollsSeen;
  HWND menu = nullptr;
  HWND settings = nullptr;
  HWND entryList = nullptr;
  LPARAM settleToken = 0;
};

}  // namespace

TEST_F(SettingsWindowTest, MenuEntriesAreAddedTickedEditedAndDeletedThroughTheDialog) {
  folder.Write("Drivers\\ThirtySix\\DuMenu.ini", TwoEntryMenu());
  ASSERT_NO_FATAL_FAILURE(Start({"plugin_thirtysix"}, "ThirtySix"));
  ASSERT_NO_FATAL_FAILURE(OpenSettings(kGeneralTab));
  EXPECT_EQ(Lines(), Wide({"Player", "Viewer"}));
  EXPECT_EQ(Ticks(), (std::vector<bool>{true, true}));
  EXPECT_EQ(PathLabel(), L"C:\\Programs\\player.exe");

  // A new entry stands last and unticked, and the menu does not show it.
  HWND dialog = OpenDialog(kAddButton);
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(WindowText(dialog), L"Add menu item");
  Type(ControlById(dialog, kNameField), L"Radio");
  Type(ControlById(dialog, kPathField), L"C:\\Programs\\radio.exe");
  ASSERT_TRUE(Confirm(dialog));
  Settle();
  EXPECT_EQ(Lines(), Wide({"Player", "Viewer", "Radio"}));
  EXPECT_EQ(Ticks(), (std::vector<bool>{true, true, false}));
  EXPECT_EQ(PathLabel(), L"C:\\Programs\\radio.exe");
  EXPECT_NE(folder.Read("Drivers\\ThirtySix\\DuMenu.ini").find("[Radio]\r\nExeFileName=C:\\Programs\\radio.exe\r\nVisible=0"),
            std::string::npos);
  EXPECT_EQ(MenuRowsShown(), (std::vector<std::string>{"Player", "Viewer"}));

  // Ticking shows it.
  ClickCheckBoxOf(entryList, 2);
  Settle();
  EXPECT_EQ(Ticks(), (std::vector<bool>{true, true, true}));
  EXPECT_EQ(MenuRowsShown(), (std::vector<std::string>{"Player", "Viewer", "Radio"}));

  // The name of another entry, in any case, is refused and nothing changes.
  ClickLine(entryList, 0);
  Settle();
  EXPECT_EQ(PathLabel(), L"C:\\Programs\\player.exe");
  const std::string before = folder.Read("Drivers\\ThirtySix\\DuMenu.ini");
  dialog = OpenDialog(kEditButton);
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(WindowText(dialog), L"Edit menu item");
  EXPECT_EQ(WindowText(ControlById(dialog, kNameField)), L"Player");
  EXPECT_EQ(WindowText(ControlById(dialog, kPathField)), L"C:\\Programs\\player.exe");
  Retype(ControlById(dialog, kNameField), L"viewer");
  ASSERT_TRUE(Confirm(dialog));
  EXPECT_EQ(AnswerBox("Error"), "Item ' viewer ' already exists in menu");
  Settle();
  EXPECT_EQ(folder.Read("Drivers\\ThirtySix\\DuMenu.ini"), before);
  EXPECT_EQ(Lines(), Wide({"Player", "Viewer", "Radio"}));

  // Its own name in another case is allowed; the entry moves last, hidden,
  // and keeps its hot keys.
  dialog = OpenDialog(kEditButton);
  ASSERT_NE(dialog, nullptr);
  Retype(ControlById(dialog, kNameField), L"player");
  ASSERT_TRUE(Confirm(dialog));
  Settle();
  EXPECT_EQ(Lines(), Wide({"player", "Viewer", "Radio"}));
  EXPECT_EQ(Ticks(), (std::vector<bool>{false, true, true}));
  std::string file = folder.Read("Drivers\\ThirtySix\\DuMenu.ini");
  EXPECT_NE(file.find("[player]\r\nExeFileName=C:\\Programs\\player.exe\r\nVisible=0\r\n3=17,67"), std::string::npos)
      << file;
  EXPECT_GT(file.find("[player]"), file.find("[Radio]"));
  EXPECT_EQ(MenuRowsShown(), (std::vector<std::string>{"Viewer", "Radio"}));

  // An edit that changes nothing still moves the entry last and hides it.
  ClickLine(entryList, 1);
  Settle();
  dialog = OpenDialog(kEditButton);
  ASSERT_NE(dialog, nullptr);
  ASSERT_TRUE(Confirm(dialog));
  Settle();
  EXPECT_EQ(Lines(), Wide({"player", "Viewer", "Radio"}));
  EXPECT_EQ(Ticks(), (std::vector<bool>{false, false, true}));
  file = folder.Read("Drivers\\ThirtySix\\DuMenu.ini");
  EXPECT_GT(file.find("[Viewer]"), file.find("[player]"));

  // Delete asks first.
  ClickLine(entryList, 2);
  Settle();
  Click(Control(kDeleteButton));
  EXPECT_EQ(AnswerBox("Confirm"), "Are you shure, that you want to delete ' Radio ' from menu?");
  Settle();
  EXPECT_EQ(Lines(), Wide({"player", "Viewer"}));
  EXPECT_EQ(folder.Read("Drivers\\ThirtySix\\DuMenu.ini").find("[Radio]"), std::string::npos);
  EXPECT_EQ(PathLabel(), L"C:\\Programs\\player.exe") << "the first entry is shown";

  // Deleting the last entry leaves nothing to edit.
  for (int i = 0; i < 2; ++i) {
    ClickLine(entryList, 0);
    Settle();
    Click(Control(kDeleteButton));
    AnswerBox("Confirm");
    Settle();
  }
  EXPECT_TRUE(Lines().empty());
  EXPECT_EQ(PathLabel(), L"");
  EXPECT_FALSE(IsWindowEnabled(Control(kEditButton)));
  EXPECT_FALSE(IsWindowEnabled(Control(kDeleteButton)));
  EXPECT_TRUE(MenuRowsShown().empty());
}

TEST_F(SettingsWindowTest, TheEntryDialogKeepsItsFieldsAndKestrumsCurrentFolder) {
  folder.Write("Drivers\\ThirtySix\\DuMenu.ini", TwoEntryMenu());
  ASSERT_NO_FATAL_FAILURE(Start({"plugin_thirtysix"}, "ThirtySix"));
  ASSERT_NO_FATAL_FAILURE(OpenSettings(kGeneralTab));
  HWND dialog = OpenDialog(kAddButton);
  ASSERT_NE(dialog, nullptr);
  HWND name = ControlById(dialog, kNameField), path = ControlById(dialog, kPathField);

  // OK with an empty field: the message, and the dialog stays with its text.
  Type(name, L"Games");
  PressKey(name, VK_RETURN);
  EXPECT_EQ(AnswerBox("Error"), "The form mustn`t has null strings");
  EXPECT_TRUE(IsWindowVisible(dialog));
  EXPECT_EQ(WindowText(name), L"Games");

  // Browse proposes the typed name; cancelling leaves the path as it was,
  // and Kestrum's current folder too.
  Type(path, L"C:\\keep.exe");
  const std::wstring folderBefore = CurrentFolderOf(kestrum->Handle());
  ASSERT_FALSE(folderBefore.empty());
  Click(ControlById(dialog, kBrowseButton));
  HWND open = kestrum->WaitForMessageBox("Open", kWait);
  ASSERT_NE(open, nullptr);
  // The file name box of the file dialog (an edit, or a combo box with one).
  HWND fileName = ControlById(open, 0x480);
  if (!fileName) fileName = ControlById(open, 0x47C);
  ASSERT_NE(fileName, nullptr);
  EXPECT_EQ(WindowText(fileName), L"Games");
  PostMessageW(open, WM_COMMAND, IDCANCEL, 0);
  ASSERT_TRUE(WaitUntil([&] { return !IsWindow(open) || !IsWindowVisible(open); }, kWait));
  Settle();
  EXPECT_EQ(WindowText(path), L"C:\\keep.exe");
  EXPECT_EQ(CurrentFolderOf(kestrum->Handle()), folderBefore);

  // Escape cancels: nothing is added.
  PressKey(name, VK_ESCAPE);
  ASSERT_TRUE(WaitForVisible(dialog, false, kWait));
  Settle();
  EXPECT_EQ(Lines(), Wide({"Player", "Viewer"}));
  EXPECT_EQ(folder.Read("Drivers\\ThirtySix\\DuMenu.ini"), TwoEntryMenu());

  // The fields keep what they held: adding it again offers the same texts.
  dialog = OpenDialog(kAddButton);
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(WindowText(ControlById(dialog, kNameField)), L"Games");
  EXPECT_EQ(WindowText(ControlById(dialog, kPathField)), L"C:\\keep.exe");
  PressKey(ControlById(dialog, kNameField), VK_ESCAPE);
}

TEST_F(SettingsWindowTest, EachReceiverBringsItsOwnEntriesAndMenu) {
  folder.Write("Drivers\\ThirtySix\\DuMenu.ini", TwoEntryMenu());
  folder.Write("Drivers\\Thirty\\DuMenu.ini",
               "[Radio]\r\nExeFileName=C:\\radio.exe\r\n[Hidden]\r\nExeFileName=C:\\h.exe\r\nVisible=0\r\n");
  ASSERT_NO_FATAL_FAILURE(Start({"plugin_thirtysix", "plugin_thirty"}, "ThirtySix"));
  ASSERT_NO_FATAL_FAILURE(OpenSettings(kLocalizationTab, From::PopupMenu));
  HWND receivers = Control(kReceiverList);
  const std::vector<std::wstring> names = ComboItems(receivers);
  ASSERT_EQ(names.size(), 2u);
  const int thirty = names[0] == L"Thirty" ? 0 : 1;

  PickComboItem(receivers, thirty);
  Settle();
  EXPECT_NE(folder.Read("Preferences.ini").find("Current Driver=Thirty\r\n"), std::string::npos)
      << folder.Read("Preferences.ini");
  EXPECT_EQ(Lines(), Wide({"Radio", "Hidden"}));
  EXPECT_EQ(Ticks(), (std::vector<bool>{true, false}));
  EXPECT_EQ(PathLabel(), L"C:\\radio.exe");
  Polled("Thirty");
  EXPECT_TRUE(WaitUntil([&] { return Polled("Thirty"); }, kWait)) << "the new plug-in is polled";
  EXPECT_EQ(MenuRowsShown(), std::vector<std::string>{"Radio"});

  PickComboItem(receivers, 1 - thirty);
  Settle();
  EXPECT_NE(folder.Read("Preferences.ini").find("Current Driver=ThirtySix\r\n"), std::string::npos);
  EXPECT_EQ(Lines(), Wide({"Player", "Viewer"}));
  EXPECT_EQ(PathLabel(), L"C:\\Programs\\player.exe");
  EXPECT_EQ(MenuRowsShown(), (std::vector<std::string>{"Player", "Viewer"}));
}

// A plug-in's box runs a message loop inside the activation: a pick made
// then must wait, or the plug-in whose code is running would be unloaded.
TEST_F(SettingsWindowTest, APickWhileAPlugInShowsABoxWaitsForTheActivation) {
  folder.Write("Drivers\\Boxer\\DuMenu.ini", "[Boxed]\r\nExeFileName=C:\\b.exe\r\n");
  folder.Write("Drivers\\Thirty\\DuMenu.ini", "[Radio]\r\nExeFileName=C:\\radio.exe\r\n");
  ASSERT_NO_FATAL_FAILURE(Start({"plugin_boxer", "plugin_thirty"}, "Thirty"));
  ASSERT_NO_FATAL_FAILURE(OpenSettings(kLocalizationTab));
  HWND receivers = Control(kReceiverList);
  const std::vector<std::wstring> names = ComboItems(receivers);
  const int boxer = names[0] == L"Boxer" ? 0 : 1;

  PickComboItem(receivers, boxer);
  HWND box = kestrum->WaitForMessageBox("Boxer", kWait);
  ASSERT_NE(box, nullptr);
  EXPECT_FALSE(IsWindowEnabled(receivers)) << "no pick while a receiver starts";
  PickComboItem(receivers, 1 - boxer);  // made anyway, as a tool could
  Sleep(300);
  KestrumProcess::PressOk(box);

  EXPECT_TRUE(WaitUntil([&] { return folder.Read("Preferences.ini").find("Current Driver=Thirty\r\n") !=
                                     std::string::npos; },
                        kWait));
  Settle();
  EXPECT_TRUE(kestrum->Running());
  EXPECT_TRUE(IsWindowEnabled(receivers));
  EXPECT_EQ(SendMessageW(receivers, CB_GETCURSEL, 0, 0), 1 - boxer);
  const std::string boxerLog = folder.Read("Drivers\\plugin_boxer.dll.log");
  EXPECT_LT(boxerLog.find("box closed"), boxerLog.rfind("unload")) << "unloaded only after its box closed";
  Polled("Thirty");
  EXPECT_TRUE(WaitUntil([&] { return Polled("Thirty"); }, kWait));
  EXPECT_EQ(Lines(), Wide({"Radio"}));
  EXPECT_EQ(MenuRowsShown(), std::vector<std::string>{"Radio"});
}

TEST_F(SettingsWindowTest, APickWhileTheCannotBeLoadedBoxIsOpenWaitsForIt) {
  folder.Write("Drivers\\Thirty\\DuMenu.ini", "[Radio]\r\nExeFileName=C:\\radio.exe\r\n");
  folder.Write("Drivers\\ThirtySix\\DuMenu.ini", TwoEntryMenu());
  ASSERT_NO_FATAL_FAILURE(Start({"plugin_thirtysix", "plugin_thirty"}, "Thirty"));
  ASSERT_TRUE(DeleteFileA(folder.Path("Drivers\\plugin_thirtysix.dll").c_str()));
  ASSERT_NO_FATAL_FAILURE(OpenSettings(kLocalizationTab));
  HWND receivers = Control(kReceiverList);
  const std::vector<std::wstring> names = ComboItems(receivers);
  const int gone = names[0] == L"ThirtySix" ? 0 : 1;

  PickComboItem(receivers, gone);
  HWND box = kestrum->WaitForMessageBox("Attention!", kWait);
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(KestrumProcess::MessageBoxText(box),
            "The receiver plug-in ' ThirtySix ' cannot be loaded; the remote will not work until another "
            "receiver is chosen");
  PickComboItem(receivers, 1 - gone);
  Sleep(300);
  KestrumProcess::PressOk(box);

  EXPECT_TRUE(WaitUntil([&] { return folder.Read("Preferences.ini").find("Current Driver=Thirty\r\n") !=
                                     std::string::npos; },
                        kWait));
  Settle();
  EXPECT_EQ(SendMessageW(receivers, CB_GETCURSEL, 0, 0), 1 - gone);
  Polled("Thirty");
  EXPECT_TRUE(WaitUntil([&] { return Polled("Thirty"); }, kWait)) << "the stored receiver is the polled one";
  EXPECT_EQ(Lines(), Wide({"Radio"}));
  EXPECT_EQ(MenuRowsShown(), std::vector<std::string>{"Radio"});
}

TEST_F(SettingsWindowTest, AFailedWriteDuringStartUpIsReportedAndTheReceiverWorks) {
  folder.AddPlugin("plugin_thirty");
  folder.Write("Drivers\\Thirty\\DuMenu.ini", "[Radio]\r\nExeFileName=C:\\radio.exe\r\n");
  // Nothing stored yet: the first receiver is chosen, and storing it fails.
  folder.Write("Preferences.ini", "[Localization]\r\nLanguage=English\r\n");
  ASSERT_TRUE(SetFileAttributesA(folder.Path("Preferences.ini").c_str(), FILE_ATTRIBUTE_READONLY));
  kestrum = std::make_unique<KestrumProcess>(folder);
  EXPECT_EQ(AnswerBox("Error"), "Unable to write to " + folder.Path("Preferences.ini"));
  menu = kestrum->WaitForMenuWindow();
  ASSERT_NE(menu, nullptr);
  EXPECT_TRUE(WaitUntil([&] { return Polled("Thirty"); }, kWait)) << "polling runs";
  EXPECT_EQ(MenuRowsShown(), std::vector<std::string>{"Radio"}) << "the menu is built";

  HWND settingsWindow = kestrum->FindWindowOfClass("TFormx");
  DWORD_PTR answer = 0;
  ASSERT_TRUE(SendMessageTimeoutW(settingsWindow, WM_QUERYENDSESSION, 0, 0, SMTO_ABORTIFHUNG, 5000, &answer));
  EXPECT_EQ(answer, 1u);
  EXPECT_TRUE(kestrum->WaitForExit(kWait)) << "the log-off query is acted on";
  SetFileAttributesA(folder.Path("Preferences.ini").c_str(), FILE_ATTRIBUTE_NORMAL);
}

// The key tables of a started program were made for the old receiver's
// codes: a receiver change ends the replay.
TEST_F(SettingsWindowTest, AReceiverChangeEndsTheReplayAndTheNextPressBringsTheMenuBack) {
  const std::string logger = folder.AddProgram("key_logger", "apps\\logger.exe");
  folder.Write("Drivers\\ThirtySix\\DuMenu.ini", "[Logger]\r\nExeFileName=" + logger + "\r\n5=65\r\n");
  folder.Write("Drivers\\Thirty\\DuMenu.ini", "[Radio]\r\nExeFileName=C:\\radio.exe\r\n5=66\r\n");
  ASSERT_NO_FATAL_FAILURE(Start({"plugin_thirtysix", "plugin_thirty"}, "ThirtySix"));
  PressButton(kHideShow);
  ASSERT_TRUE(WaitForVisible(menu, true, kWait));
  PressButton(34);  // select
  HWND loggerWindow = nullptr;
  ASSERT_TRUE(WaitUntil([&] { return (loggerWindow = FindWindowA("KestrumTestKeyLogger", nullptr)) != nullptr; },
                        kWait));

  ASSERT_NO_FATAL_FAILURE(OpenSettings(kLocalizationTab));
  HWND receivers = Control(kReceiverList);
  const std::vector<std::wstring> names = ComboItems(receivers);
  PickComboItem(receivers, names[0] == L"Thirty" ? 0 : 1);
  Settle();
  ASSERT_NE(folder.Read("Preferences.ini").find("Current Driver=Thirty\r\n"), std::string::npos);

  SetForegroundWindow(loggerWindow);
  PressButton(5);
  EXPECT_TRUE(WaitForVisible(menu, true, kWait)) << "the press brings the menu back";
  EXPECT_EQ(kestrum->MenuRowTexts(), std::vector<std::string>{"Radio"});
  Sleep(300);
  EXPECT_EQ(folder.Read("apps\\logger.exe.log").find("down"), std::string::npos)
      << "nothing is replayed at the program";
  PostMessageA(loggerWindow, WM_CLOSE, 0, 0);
}

namespace {
// The system DPI Wine reports to the processes started while it is set.
class SystemDpi {
 public:
  explicit SystemDpi(DWORD dpi) {
    RegCreateKeyExW(HKEY_CURRENT_USER, L"Control Panel\\Desktop", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key_,
                    nullptr);
    DWORD size = sizeof previous_;
    hadPrevious_ = RegQueryValueExW(key_, L"LogPixels", nullptr, nullptr, reinterpret_cast<BYTE*>(&previous_),
                                    &size) == ERROR_SUCCESS;
    RegSetValueExW(key_, L"LogPixels", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&dpi), sizeof dpi);
  }
  ~SystemDpi() {
    if (hadPrevious_) {
      RegSetValueExW(key_, L"LogPixels", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&previous_), sizeof previous_);
    } else {
      RegDeleteValueW(key_, L"LogPixels");
    }
    RegCloseKey(key_);
  }

 private:
  HKEY key_ = nullptr;
  DWORD previous_ = 0;
  bool hadPrevious_ = false;
};

SIZE ClientSize(HWND window) {
  RECT area{};
  GetClientRect(window, &area);
  return {area.right, area.bottom};
}
}  // namespace

// The layouts are 96-DPI pixels; at 144 DPI everything is half as large again.
TEST_F(SettingsWindowTest, TheWindowsScaleWithTheDpi) {
  SystemDpi dpi(144);
  folder.Write("Drivers\\ThirtySix\\DuMenu.ini", TwoEntryMenu());
  ASSERT_NO_FATAL_FAILURE(Start({"plugin_thirtysix"}, "ThirtySix"));
  ASSERT_NO_FATAL_FAILURE(OpenSettings(kGeneralTab));
  const SIZE settingsSize = ClientSize(settings);
  EXPECT_EQ(settingsSize.cx, 894);
  EXPECT_EQ(settingsSize.cy, 585);
  const SIZE menuSize = ClientSize(menu);
  EXPECT_EQ(menuSize.cx, 543);
  EXPECT_EQ(menuSize.cy, 444);
  RECT list{};
  GetWindowRect(entryList, &list);
  EXPECT_EQ(list.right - list.left, 294) << "the entry list, 196 pixels at 96 DPI";
}
