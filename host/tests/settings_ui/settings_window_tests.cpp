// The settings window of a running Kestrum.exe: menu entries, the entry
// dialog, receivers, and the program's parts around them.
#include <algorithm>
#include <filesystem>

#include "host/tests/support/settings_fixture.h"

namespace {

using namespace settings_ids;

constexpr unsigned kWait = kSettingsWait;
constexpr uint32_t kHideShow = kHideShowCode;

const char kPlayerPath[] = "C:\\Programs\\player.exe";
const char kViewerPath[] = "C:\\Programs\\viewer.exe";

// A COLORREF as ScreenPixels gives a pixel, 0x00RRGGBB.
uint32_t PixelOf(COLORREF colour) {
  return static_cast<uint32_t>(GetRValue(colour)) << 16 | static_cast<uint32_t>(GetGValue(colour)) << 8 |
         GetBValue(colour);
}

size_t CountPixels(const std::vector<uint32_t>& pixels, uint32_t wanted) {
  return static_cast<size_t>(std::count(pixels.begin(), pixels.end(), wanted));
}

// How the tray's "Preferences..." looks: the pixels of its item in the
// menu's text colour, and in the colour of greyed text.
struct ItemLook {
  size_t TextPixels;
  size_t GreyPixels;
};

// Opens the tray icon's pop-up menu with a right click, as the user does,
// and looks at its first item, "Preferences...", once the menu has painted
// the others ("Show menu" and "Exit", never greyed, show text); then closes
// the menu.
ItemLook TrayPreferencesLook(KestrumProcess& kestrum, HWND menu) {
  PostMessageW(menu, UM_TRAYNOTIFY, 0, WM_RBUTTONDOWN);
  HWND popup = nullptr;
  if (!WaitUntil([&] { return (popup = kestrum.FindWindowOfClass("#32768")) != nullptr && IsWindowVisible(popup); },
                 kWait)) {
    ADD_FAILURE() << "no pop-up menu";
    return {};
  }
  // Inside the menu's frame, which is drawn in a grey of its own: the upper
  // third holds the first item, the rest the other two.
  RECT inside;
  GetWindowRect(popup, &inside);
  InflateRect(&inside, -2, -2);
  RECT first = inside, second = inside;
  first.bottom = second.top = inside.top + (inside.bottom - inside.top) / 3;
  const uint32_t text = PixelOf(GetSysColor(COLOR_MENUTEXT));
  const uint32_t grey = PixelOf(GetSysColor(COLOR_GRAYTEXT));
  ItemLook look{};
  EXPECT_TRUE(WaitUntil(
      [&] {
        const std::vector<uint32_t> pixels = ScreenPixels(first);
        look = {CountPixels(pixels, text), CountPixels(pixels, grey)};
        return CountPixels(ScreenPixels(second), text) > 0 && look.TextPixels + look.GreyPixels > 0;
      },
      kWait))
      << "the pop-up menu shows its items";
  PostMessageW(popup, WM_KEYDOWN, VK_ESCAPE, 0);
  EXPECT_TRUE(WaitUntil([&] { return !IsWindowVisible(popup); }, kWait));
  return look;
}

std::string TwoEntryMenu() {
  return std::string("[Player]\r\nExeFileName=") + kPlayerPath + "\r\nVisible=1\r\n3=17,67\r\n" +
         "[Viewer]\r\nExeFileName=" + kViewerPath + "\r\nVisible=1\r\n";
}

}  // namespace

TEST_F(SettingsWindowTest, MenuEntriesAreAddedTickedEditedAndDeletedThroughTheDialog) {
  folder.Write("Drivers\\ThirtySix\\DuMenu.ini", TwoEntryMenu());
  ASSERT_NO_FATAL_FAILURE(Start({"plugin_thirtysix"}, "ThirtySix"));
  ASSERT_NO_FATAL_FAILURE(OpenSettings(kGeneralTab));
  EXPECT_EQ(Lines(), Wide({"Player", "Viewer"}));
  EXPECT_EQ(Ticks(), (std::vector<bool>{true, true}));
  EXPECT_EQ(PathLabel(), L"C:\\Programs\\player.exe");

  // A new entry stands last and ticked, and the menu shows it.
  HWND dialog = OpenDialog(kAddButton);
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(WindowText(dialog), L"Add menu item");
  Type(ControlById(dialog, kNameField), L"Radio");
  Type(ControlById(dialog, kPathField), L"C:\\Programs\\radio.exe");
  ASSERT_TRUE(Confirm(dialog));
  Settle();
  EXPECT_EQ(Lines(), Wide({"Player", "Viewer", "Radio"}));
  EXPECT_EQ(Ticks(), (std::vector<bool>{true, true, true}));
  EXPECT_EQ(PathLabel(), L"C:\\Programs\\radio.exe");
  EXPECT_NE(
      folder.Read("Drivers\\ThirtySix\\DuMenu.ini").find("[Radio]\r\nExeFileName=C:\\Programs\\radio.exe\r\nVisible=1"),
      std::string::npos);
  EXPECT_EQ(MenuRowsShown(), (std::vector<std::string>{"Player", "Viewer", "Radio"}));

  // Unticking hides it, ticking shows it again.
  ClickCheckBoxOf(entryList, EntryLine(2));
  Settle();
  EXPECT_EQ(Ticks(), (std::vector<bool>{true, true, false}));
  EXPECT_EQ(MenuRowsShown(), (std::vector<std::string>{"Player", "Viewer"}));
  ClickCheckBoxOf(entryList, EntryLine(2));
  Settle();
  EXPECT_EQ(Ticks(), (std::vector<bool>{true, true, true}));

  // The name of another entry, in any case, is refused and nothing changes.
  ClickLine(entryList, EntryLine(0));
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

  // Its own name in another case is allowed; the entry keeps its place, its
  // tick and its hot keys, in the file and in the menu.
  dialog = OpenDialog(kEditButton);
  ASSERT_NE(dialog, nullptr);
  Retype(ControlById(dialog, kNameField), L"player");
  ASSERT_TRUE(Confirm(dialog));
  Settle();
  EXPECT_EQ(Lines(), Wide({"player", "Viewer", "Radio"}));
  EXPECT_EQ(Ticks(), (std::vector<bool>{true, true, true}));
  std::string file = folder.Read("Drivers\\ThirtySix\\DuMenu.ini");
  EXPECT_EQ(file.find("[player]\r\nExeFileName=C:\\Programs\\player.exe\r\nVisible=1\r\n3=17,67\r\n"), 0u) << file;
  EXPECT_EQ(MenuRowsShown(), (std::vector<std::string>{"player", "Viewer", "Radio"}));

  // A new name, and an edit that changes nothing: the same.
  ClickLine(entryList, EntryLine(1));
  Settle();
  dialog = OpenDialog(kEditButton);
  ASSERT_NE(dialog, nullptr);
  ASSERT_TRUE(Confirm(dialog));
  Settle();
  EXPECT_EQ(folder.Read("Drivers\\ThirtySix\\DuMenu.ini"), file) << "nothing changed, nothing written";
  dialog = OpenDialog(kEditButton);
  ASSERT_NE(dialog, nullptr);
  Retype(ControlById(dialog, kNameField), L"Photos");
  ASSERT_TRUE(Confirm(dialog));
  Settle();
  EXPECT_EQ(Lines(), Wide({"player", "Photos", "Radio"}));
  EXPECT_EQ(Ticks(), (std::vector<bool>{true, true, true}));
  EXPECT_EQ(MenuRowsShown(), (std::vector<std::string>{"player", "Photos", "Radio"}));

  // "Move up" and "Move down" reorder the file and the menu; the moved
  // entry stays selected, and at the top "Move up" changes nothing.
  ClickLine(entryList, EntryLine(2));
  Settle();
  Click(Control(kMoveUpButton));
  Settle();
  Click(Control(kMoveUpButton));
  Settle();
  EXPECT_EQ(Lines(), Wide({"Radio", "player", "Photos"}));
  EXPECT_EQ(PathLabel(), L"C:\\Programs\\radio.exe");
  file = folder.Read("Drivers\\ThirtySix\\DuMenu.ini");
  Click(Control(kMoveUpButton));
  Settle();
  EXPECT_EQ(folder.Read("Drivers\\ThirtySix\\DuMenu.ini"), file);
  EXPECT_EQ(MenuRowsShown(), (std::vector<std::string>{"Radio", "player", "Photos"}));
  EXPECT_LT(file.find("[Radio]"), file.find("[player]"));
  EXPECT_NE(file.find("[player]\r\nExeFileName=C:\\Programs\\player.exe\r\nVisible=1\r\n3=17,67\r\n"),
            std::string::npos);
  for (int i = 0; i < 2; ++i) {
    Click(Control(kMoveDownButton));
    Settle();
  }
  EXPECT_EQ(Lines(), Wide({"player", "Photos", "Radio"}));
  EXPECT_EQ(Ticks(), (std::vector<bool>{true, true, true}));

  // Delete asks first. The box disables the settings window while it is
  // open, and with it the tray's "Preferences..."; once the box is answered,
  // the settings window is enabled and in front again.
  ClickLine(entryList, EntryLine(2));
  Settle();
  EXPECT_GT(TrayPreferencesLook(*kestrum, menu).TextPixels, 0u) << "not greyed without a box";
  FocusControl(entryList);
  ASSERT_TRUE(WaitUntil([&] { return GetForegroundWindow() == settings; }, kWait));
  Click(Control(kDeleteButton));
  HWND box = kestrum->WaitForMessageBox("Confirm", kWait);
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(KestrumProcess::MessageBoxText(box), "Are you shure, that you want to delete ' Radio ' from menu?");
  EXPECT_FALSE(IsWindowEnabled(settings));
  const ItemLook greyed = TrayPreferencesLook(*kestrum, menu);
  EXPECT_EQ(greyed.TextPixels, 0u) << "greyed while the box is open";
  EXPECT_GT(greyed.GreyPixels, 0u) << "greyed while the box is open";
  FocusControl(box);  // the user comes back to the box from the tray
  ASSERT_TRUE(WaitUntil([&] { return GetForegroundWindow() == box; }, kWait));
  KestrumProcess::PressOk(box);
  ASSERT_TRUE(WaitUntil([&] { return !IsWindow(box); }, kWait));
  Settle();
  EXPECT_TRUE(IsWindowEnabled(settings));
  EXPECT_TRUE(WaitUntil([&] { return GetForegroundWindow() == settings; }, kWait))
      << "the settings window is activated again, not another program's window";
  EXPECT_GT(TrayPreferencesLook(*kestrum, menu).TextPixels, 0u) << "not greyed once the box is gone";
  EXPECT_EQ(Lines(), Wide({"player", "Photos"}));
  EXPECT_EQ(folder.Read("Drivers\\ThirtySix\\DuMenu.ini").find("[Radio]"), std::string::npos);
  EXPECT_EQ(PathLabel(), L"C:\\Programs\\player.exe") << "the first entry is shown";

  // Deleting the last entry leaves only the keys for all programs: nothing
  // to rename or delete.
  for (int i = 0; i < 2; ++i) {
    ClickLine(entryList, EntryLine(0));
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
  // Its first choice, "Program file...", is the file dialog.
  ASSERT_TRUE(ChooseFromPopupMenu(0));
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
  ASSERT_EQ(ComboItems(receivers).size(), 2u);
  const int thirty = ReceiverIndex(L"Thirty");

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
// The delete confirmation is shown to someone working at the PC: it waits
// for them however short the time of the boxes from remote presses, and the
// remote may answer it as well: hide/show presses Cancel, where OK has the
// focus.
TEST_F(SettingsWindowTest, TheDeleteConfirmationDoesNotCloseByItselfAndTheRemoteCanCancelIt) {
  environment = {L"KESTRUM_TEST_BOX_TIMEOUT_MS=500"};
  folder.Write("Drivers\\ThirtySix\\DuMenu.ini", TwoEntryMenu());
  ASSERT_NO_FATAL_FAILURE(Start({"plugin_thirtysix"}, "ThirtySix"));
  ASSERT_NO_FATAL_FAILURE(OpenSettings(kGeneralTab));
  ClickLine(entryList, EntryLine(1));
  Settle();
  Click(Control(kDeleteButton));
  HWND box = kestrum->WaitForMessageBox("Confirm", kWait);
  ASSERT_NE(box, nullptr);
  Sleep(2000);  // four times that short time
  Settle();
  EXPECT_TRUE(IsWindow(box) && IsWindowVisible(box)) << "the box still waits for its user";
  PressButton(kHideShow);
  ASSERT_TRUE(WaitUntil([&] { return !IsWindow(box); }, kWait));
  Settle();
  EXPECT_EQ(Lines(), Wide({"Player", "Viewer"})) << "cancelled: nothing is deleted";
  EXPECT_NE(folder.Read("Drivers\\ThirtySix\\DuMenu.ini").find("[Viewer]"), std::string::npos);
}

TEST_F(SettingsWindowTest, APickWhileAPlugInShowsABoxWaitsForTheActivation) {
  folder.Write("Drivers\\Boxer\\DuMenu.ini", "[Boxed]\r\nExeFileName=C:\\b.exe\r\n");
  folder.Write("Drivers\\Thirty\\DuMenu.ini", "[Radio]\r\nExeFileName=C:\\radio.exe\r\n");
  ASSERT_NO_FATAL_FAILURE(Start({"plugin_boxer", "plugin_thirty"}, "Thirty"));
  ASSERT_NO_FATAL_FAILURE(OpenSettings(kLocalizationTab));
  HWND receivers = Control(kReceiverList);
  const int boxer = ReceiverIndex(L"Boxer");

  PickComboItem(receivers, boxer);
  HWND box = kestrum->WaitForMessageBox("Boxer", kWait);
  ASSERT_NE(box, nullptr);
  EXPECT_FALSE(IsWindowEnabled(receivers)) << "no pick while a receiver starts";
  PickComboItem(receivers, 1 - boxer);  // made anyway, as a tool could
  Settle();                             // the box's loop has handled the pick
  KestrumProcess::PressOk(box);

  EXPECT_TRUE(WaitUntil(
      [&] { return folder.Read("Preferences.ini").find("Current Driver=Thirty\r\n") != std::string::npos; }, kWait));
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
  const int gone = ReceiverIndex(L"ThirtySix");

  PickComboItem(receivers, gone);
  HWND box = kestrum->WaitForMessageBox("Attention!", kWait);
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(KestrumProcess::MessageBoxText(box),
            "The receiver plug-in ' ThirtySix ' cannot be loaded; the remote will not work until another "
            "receiver is chosen");
  PickComboItem(receivers, 1 - gone);
  Settle();  // the box's loop has handled the pick
  KestrumProcess::PressOk(box);

  EXPECT_TRUE(WaitUntil(
      [&] { return folder.Read("Preferences.ini").find("Current Driver=Thirty\r\n") != std::string::npos; }, kWait));
  Settle();
  EXPECT_EQ(SendMessageW(receivers, CB_GETCURSEL, 0, 0), 1 - gone);
  Polled("Thirty");
  EXPECT_TRUE(WaitUntil([&] { return Polled("Thirty"); }, kWait)) << "the stored receiver is the polled one";
  EXPECT_EQ(Lines(), Wide({"Radio"}));
  EXPECT_EQ(MenuRowsShown(), std::vector<std::string>{"Radio"});
}

TEST_F(SettingsWindowTest, AFailedWriteDuringStartUpIsReportedAndTheReceiverWorks) {
  // An installed copy (nothing beside the program) whose user's
  // Preferences.ini is read-only. Nothing stored yet: the first receiver is
  // chosen, and storing it fails.
  UserSettings user;
  std::filesystem::remove(folder.Path("Preferences.ini"));
  folder.AddPlugin("plugin_thirty");
  user.Write("Drivers\\Thirty\\Preferences.ini",
             "[MenuControlButtons]\r\nUp=35\r\nDown=33\r\nSelected=34\r\nHideShow=28\r\n");
  user.Write("Drivers\\Thirty\\DuMenu.ini", "[Radio]\r\nExeFileName=C:\\radio.exe\r\n");
  user.Write("Preferences.ini", "[Localization]\r\nLanguage=English\r\n");
  ASSERT_TRUE(SetFileAttributesA(user.Path("Preferences.ini").c_str(), FILE_ATTRIBUTE_READONLY));
  kestrum = std::make_unique<KestrumProcess>(folder);
  EXPECT_EQ(AnswerBox("Error"), "Unable to write to " + user.Path("Preferences.ini"));
  menu = kestrum->WaitForMenuWindow();
  ASSERT_NE(menu, nullptr);
  EXPECT_TRUE(WaitUntil([&] { return Polled("Thirty"); }, kWait)) << "polling runs";
  EXPECT_EQ(MenuRowsShown(), std::vector<std::string>{"Radio"}) << "the menu is built";

  // A log-off: the query only asks, and the session's end ends Kestrum.
  HWND settingsWindow = kestrum->FindWindowOfClass("TFormx");
  DWORD_PTR answer = 0;
  ASSERT_TRUE(
      SendMessageTimeoutW(settingsWindow, WM_QUERYENDSESSION, 0, ENDSESSION_LOGOFF, SMTO_ABORTIFHUNG, 5000, &answer));
  EXPECT_EQ(answer, 1u);
  EXPECT_EQ(MenuRowsShown(), std::vector<std::string>{"Radio"}) << "the query alone ends nothing";
  EXPECT_TRUE(kestrum->Running());
  ASSERT_TRUE(
      SendMessageTimeoutW(settingsWindow, WM_ENDSESSION, TRUE, ENDSESSION_LOGOFF, SMTO_ABORTIFHUNG, 5000, &answer));
  EXPECT_TRUE(kestrum->WaitForExit(kWait)) << "the session's end is acted on";
  EXPECT_EQ(kestrum->ExitCode(), 0u);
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
  ASSERT_TRUE(
      WaitUntil([&] { return (loggerWindow = FindWindowA("KestrumTestKeyLogger", nullptr)) != nullptr; }, kWait));

  ASSERT_NO_FATAL_FAILURE(OpenSettings(kLocalizationTab));
  HWND receivers = Control(kReceiverList);
  PickComboItem(receivers, ReceiverIndex(L"Thirty"));
  Settle();
  ASSERT_NE(folder.Read("Preferences.ini").find("Current Driver=Thirty\r\n"), std::string::npos);

  SetForegroundWindow(loggerWindow);
  PressButton(5);
  EXPECT_TRUE(WaitForVisible(menu, true, kWait)) << "the press brings the menu back";
  EXPECT_EQ(kestrum->MenuRowTexts(), std::vector<std::string>{"Radio"});
  Settle();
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
    hadPrevious_ = RegQueryValueExW(key_, L"LogPixels", nullptr, nullptr, reinterpret_cast<BYTE*>(&previous_), &size) ==
                   ERROR_SUCCESS;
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

// The layouts are 96-DPI pixels: at 96 DPI the windows have the layouts'
// sizes, and at 144 DPI everything is half as large again. The system DPI
// is read when a process starts, so Kestrum is started once at each.
TEST_F(SettingsWindowTest, TheWindowsScaleWithTheDpi) {
  folder.Write("Drivers\\ThirtySix\\DuMenu.ini", TwoEntryMenu());
  struct Sizes {
    LONG settingsWidth, settingsHeight, menuWidth, menuHeight, entryListWidth;
  };
  const auto measureAt = [&](DWORD dpi, Sizes& sizes) {
    SystemDpi system(dpi);
    if (!kestrum) {
      ASSERT_NO_FATAL_FAILURE(Start({"plugin_thirtysix"}, "ThirtySix"));
    } else {
      kestrum.reset();
      kestrum = std::make_unique<KestrumProcess>(folder);
      menu = kestrum->WaitForMenuWindow();
      ASSERT_NE(menu, nullptr);
      ASSERT_TRUE(WaitUntil([&] { return Polled("ThirtySix"); }, kWait)) << "start-up is over";
    }
    ASSERT_NO_FATAL_FAILURE(OpenSettings(kGeneralTab));
    RECT list{};
    GetWindowRect(entryList, &list);
    sizes = {ClientSize(settings).cx, ClientSize(settings).cy, ClientSize(menu).cx, ClientSize(menu).cy,
             list.right - list.left};
  };
  Sizes at96{}, at144{};
  ASSERT_NO_FATAL_FAILURE(measureAt(96, at96));
  ASSERT_NO_FATAL_FAILURE(measureAt(144, at144));

  struct Case {
    const char* what;
    LONG at96, at144, layout;
  };
  const Case cases[] = {
      {"settings window, width", at96.settingsWidth, at144.settingsWidth, 596},
      {"settings window, height", at96.settingsHeight, at144.settingsHeight, 390},
      {"menu, width", at96.menuWidth, at144.menuWidth, 362},
      {"menu, height", at96.menuHeight, at144.menuHeight, 296},
      {"entry list, width", at96.entryListWidth, at144.entryListWidth, 160},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.at96, c.layout) << c.what;
    EXPECT_EQ(c.at144, c.at96 * 3 / 2) << c.what;
  }
}

// The Large menu at 96 and at 144 DPI on the same display: its size is the
// display's, its type follows the DPI, so fewer rows fit at 144.
TEST_F(SettingsWindowTest, TheLargeMenusSizeFollowsTheDisplayAndItsTypeTheDpi) {
  std::string entries;
  for (int i = 1; i <= 12; ++i) entries += "[Entry " + std::to_string(i) + "]\r\nExeFileName=x.exe\r\n";
  folder.Write("Drivers\\ThirtySix\\DuMenu.ini", entries);
  struct Shown {
    LONG width = 0, rowHeight = 0;
    size_t rows = 0;
  };
  const auto measureAt = [&](DWORD dpi, Shown& shown) {
    SystemDpi system(dpi);
    if (!kestrum) {
      ASSERT_NO_FATAL_FAILURE(Start({"plugin_thirtysix"}, "ThirtySix", "[Others]\r\nMenuSize=1\r\n"));
    } else {
      kestrum.reset();
      kestrum = std::make_unique<KestrumProcess>(folder);
      menu = kestrum->WaitForMenuWindow();
      ASSERT_NE(menu, nullptr);
      ASSERT_TRUE(WaitUntil([&] { return Polled("ThirtySix"); }, kWait)) << "start-up is over";
    }
    TakeForeground();
    PressButton(kHideShowCode);
    ASSERT_TRUE(WaitForVisible(menu, true, kWait));
    RECT window{};
    GetWindowRect(menu, &window);
    const std::vector<MenuRowView> rows = kestrum->MenuRows();
    ASSERT_FALSE(rows.empty());
    shown = {window.right - window.left, rows[0].Bounds.bottom - rows[0].Bounds.top, rows.size()};
  };
  Shown at96, at144;
  ASSERT_NO_FATAL_FAILURE(measureAt(96, at96));
  ASSERT_NO_FATAL_FAILURE(measureAt(144, at144));
  EXPECT_EQ(at144.width, at96.width) << "half the display at any DPI";
  EXPECT_GE(at144.rowHeight * 2, at96.rowHeight * 3 - 4) << at96.rowHeight << " at 96, " << at144.rowHeight;
  EXPECT_LT(at144.rows, at96.rows);
  EXPECT_GE(at144.rows, 2u);
}

// An edit that cannot be stored (a name that is no section name, a menu file
// that cannot be written) changes nothing: the entry keeps its place, its
// program and its hot keys in the file byte for byte, and the list and the
// next Edit show what the file holds.
TEST_F(SettingsWindowTest, ARefusedEditLeavesTheEntryTheListAndTheDialogAsTheFileHoldsThem) {
  const std::string menuFile = "Drivers\\ThirtySix\\DuMenu.ini";
  folder.Write(menuFile, TwoEntryMenu());
  ASSERT_NO_FATAL_FAILURE(Start({"plugin_thirtysix"}, "ThirtySix"));
  ASSERT_NO_FATAL_FAILURE(OpenSettings(kGeneralTab));
  struct Case {
    const wchar_t* name;
    bool readOnly;
    std::string box;
  };
  const Case cases[] = {
      {L"Player [HD]", false,
       "'Player [HD]' cannot be a menu entry name: it must not be blank or hold ']' or a line break"},
      {L"   ", false, "'   ' cannot be a menu entry name: it must not be blank or hold ']' or a line break"},
      {L"Player HD", true, "Unable to write to " + folder.Path(menuFile)},
  };
  for (const Case& c : cases) {
    if (c.readOnly) {
      ASSERT_TRUE(SetFileAttributesA(folder.Path(menuFile).c_str(), FILE_ATTRIBUTE_READONLY));
    }
    HWND dialog = OpenDialog(kEditButton);
    ASSERT_NE(dialog, nullptr);
    Retype(ControlById(dialog, kNameField), c.name);
    ASSERT_TRUE(Confirm(dialog));
    EXPECT_EQ(AnswerBox("Error"), c.box);
    Settle();
    SetFileAttributesA(folder.Path(menuFile).c_str(), FILE_ATTRIBUTE_NORMAL);
    EXPECT_EQ(folder.Read(menuFile), TwoEntryMenu());
    EXPECT_EQ(Lines(), Wide({"Player", "Viewer"}));
    EXPECT_EQ(Ticks(), (std::vector<bool>{true, true}));
    EXPECT_EQ(PathLabel(), L"C:\\Programs\\player.exe");
    dialog = OpenDialog(kEditButton);
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(WindowText(ControlById(dialog, kNameField)), L"Player");
    PressKey(ControlById(dialog, kNameField), VK_ESCAPE);
    ASSERT_TRUE(WaitForVisible(dialog, false, kSettingsWait));
  }
  EXPECT_EQ(MenuRowsShown(), (std::vector<std::string>{"Player", "Viewer"}));
}

// The keys for all programs are the entry list's first line: never ticked,
// never renamed or deleted, never in the on-screen menu; the entry dialog
// keeps their name "*" for them.
TEST_F(SettingsWindowTest, TheKeysForAllProgramsAreTheFirstLineAndKeepTheirName) {
  folder.Write("Drivers\\ThirtySix\\DuMenu.ini", TwoEntryMenu() + "[*]\r\nVisible=0\r\n0=173\r\n");
  ASSERT_NO_FATAL_FAILURE(Start({"plugin_thirtysix"}, "ThirtySix"));
  ASSERT_NO_FATAL_FAILURE(OpenSettings(kGeneralTab));
  EXPECT_EQ(ListBoxLines(entryList), Wide({"All programs", "Player", "Viewer"}));
  EXPECT_EQ(PathLabel(), L"C:\\Programs\\player.exe") << "the first entry is shown, as before";
  EXPECT_EQ(MenuRowsShown(), (std::vector<std::string>{"Player", "Viewer"}));

  ClickLine(entryList, 0);
  Settle();
  EXPECT_EQ(PathLabel(), L"");
  EXPECT_FALSE(IsWindowEnabled(Control(kEditButton)));
  EXPECT_FALSE(IsWindowEnabled(Control(kDeleteButton)));
  EXPECT_FALSE(IsWindowEnabled(Control(kMoveUpButton)));
  EXPECT_FALSE(IsWindowEnabled(Control(kMoveDownButton)));
  ClickCheckBoxOf(entryList, 0);
  Settle();
  EXPECT_EQ(ListBoxItemData(entryList, 0), 0) << "ticking it changes nothing";
  EXPECT_EQ(MenuRowsShown(), (std::vector<std::string>{"Player", "Viewer"}));
  ClickLine(entryList, EntryLine(1));
  Settle();
  EXPECT_TRUE(IsWindowEnabled(Control(kDeleteButton)));

  const std::string before = folder.Read("Drivers\\ThirtySix\\DuMenu.ini");
  HWND dialog = OpenDialog(kAddButton);
  ASSERT_NE(dialog, nullptr);
  Type(ControlById(dialog, kNameField), L" * ");
  Type(ControlById(dialog, kPathField), L"C:\\Programs\\radio.exe");
  PressKey(ControlById(dialog, kPathField), VK_RETURN);
  EXPECT_EQ(AnswerBox("Error"), "'  *  ' is kept for the keys for all programs");
  EXPECT_TRUE(IsWindowVisible(dialog)) << "the dialog stays open";
  PostMessageW(dialog, WM_COMMAND, IDCANCEL, 0);
  EXPECT_TRUE(WaitForVisible(dialog, false, kWait));
  Settle();
  EXPECT_EQ(folder.Read("Drivers\\ThirtySix\\DuMenu.ini"), before);
}
