// The hot-key editor of a running Kestrum.exe, fed with real keyboard input:
// SendInput with scan codes and the extended flag, as a keyboard makes them.
#include <algorithm>

#include "host/tests/support/settings_fixture.h"

namespace {

using namespace settings_ids;

struct Stroke {
  WORD key;
  WORD scan;
  bool extended;
  bool up;
};
Stroke Down(WORD key, WORD scan, bool extended = false) { return {key, scan, extended, false}; }
Stroke Up(WORD key, WORD scan, bool extended = false) { return {key, scan, extended, true}; }

void Send(const std::vector<Stroke>& strokes) {
  std::vector<INPUT> inputs;
  for (const Stroke& s : strokes) {
    INPUT input{};
    input.type = INPUT_KEYBOARD;
    input.ki.wVk = s.key;
    input.ki.wScan = s.scan;
    input.ki.dwFlags = (s.extended ? KEYEVENTF_EXTENDEDKEY : 0) | (s.up ? KEYEVENTF_KEYUP : 0);
    inputs.push_back(input);
  }
  SendInput(static_cast<UINT>(inputs.size()), inputs.data(), sizeof(INPUT));
}

// A press and release of one key.
std::vector<Stroke> Tap(WORD key, WORD scan, bool extended = false) {
  return {Down(key, scan, extended), Up(key, scan, extended)};
}

class HotKeyTest : public SettingsWindowTest {
 protected:
  HWND Grid() { return Control(kHotKeyGrid); }
  // The keys column of button index's row.
  std::wstring Cell(int index) {
    const std::vector<std::wstring> rows = ListBoxLines(Grid());
    if (index >= static_cast<int>(rows.size())) return L"(no row)";
    const size_t tab = rows[static_cast<size_t>(index)].find(L'\t');
    return tab == std::wstring::npos ? L"(no tab)" : rows[static_cast<size_t>(index)].substr(tab + 1);
  }
  // Clicks the row of button index and types the strokes into Kestrum.
  void Capture(int index, const std::vector<Stroke>& strokes) {
    ClickLine(Grid(), index);
    Settle();
    FocusControl(Grid());
    Send(strokes);
    Settle();
  }
  std::string MenuFileText() { return folder.Read("Drivers\\ThirtySix\\DuMenu.ini"); }
  // Starts the menu's first entry, the key logger, by the remote, and puts
  // it in front: the keys go to the foreground window, the logger's, not
  // this test's own.
  void LaunchLoggerInFront(HWND& loggerWindow) {
    TakeForeground();
    PressButton(kHideShowCode);
    ASSERT_TRUE(WaitForVisible(menu, true, kSettingsWait));
    PressButton(34);  // select
    ASSERT_TRUE(WaitUntil([&] { return (loggerWindow = FindWindowA("KestrumTestKeyLogger", nullptr)) != nullptr; },
                          kSettingsWait));
    ASSERT_TRUE(WaitUntil(
        [&] {
          SetForegroundWindow(loggerWindow);
          return GetForegroundWindow() == loggerWindow;
        },
        kSettingsWait));
  }
};

}  // namespace

TEST_F(HotKeyTest, KeysPressedInTheGridBecomeKeyLists) {
  folder.Write("Drivers\\ThirtySix\\DuMenu.ini", "[Player]\r\nExeFileName=C:\\p.exe\r\n8=91,17,18,16,65\r\n");
  ASSERT_NO_FATAL_FAILURE(Start({"plugin_thirtysix"}, "ThirtySix"));
  ASSERT_NO_FATAL_FAILURE(OpenSettings(kGeneralTab));
  const std::wstring stored = Cell(8);
  EXPECT_EQ(stored.substr(0, 7), L"WinKey+") << "a stored list shows in full";
  EXPECT_EQ(std::count(stored.begin(), stored.end(), L'+'), 4);
  EXPECT_FALSE(IsWindowEnabled(Control(kSaveButton)));

  const struct {
    int row;
    std::vector<Stroke> strokes;
    const char* list;
  } cases[] = {
      {1, Tap(VK_NUMPAD7, 0x47), "103"},        // keypad 7, Num Lock on
      {2, Tap(VK_HOME, 0x47), "103"},           // keypad 7, Num Lock off
      {3, Tap(VK_HOME, 0x47, true), "36"},      // the dedicated Home key
      {4, Tap(VK_CONTROL, 0x1D, true), "17,"},  // right Ctrl
      {5, Tap(VK_RWIN, 0x5C, true), "91,"},     // the right Windows key
      {6, {Down(VK_SHIFT, 0x2A), Down(VK_MENU, 0x38), Up(VK_MENU, 0x38), Up(VK_SHIFT, 0x2A)}, "18,16,"},
      {7,
       {Down(VK_CONTROL, 0x1D), Down(VK_MENU, 0x38), Down(VK_SHIFT, 0x2A), Down('A', 0x1E), Up('A', 0x1E),
        Up(VK_SHIFT, 0x2A), Up(VK_MENU, 0x38), Up(VK_CONTROL, 0x1D)},
       "17,18,16,65"},
  };
  for (const auto& c : cases) Capture(c.row, c.strokes);
  EXPECT_EQ(Cell(6), L"Alt+Shift+");
  EXPECT_EQ(Cell(7), L"Ctrl+Alt+Shift+A");
  EXPECT_TRUE(IsWindowEnabled(Control(kSaveButton)));
  Click(Control(kSaveButton));
  Settle();
  EXPECT_FALSE(IsWindowEnabled(Control(kSaveButton)));
  const std::string file = MenuFileText();
  for (const auto& c : cases) {
    EXPECT_NE(file.find("\r\n" + std::to_string(c.row) + "=" + c.list + "\r\n"), std::string::npos)
        << "row " << c.row << " " << c.list << "\n"
        << file;
  }
  Click(Control(kDefaultButton));  // the table as the file holds it
  Settle();
  EXPECT_EQ(Cell(3), L"Home");
  const std::wstring reloaded = Cell(7);
  EXPECT_EQ(reloaded.substr(reloaded.size() < 2 ? 0 : reloaded.size() - 2), L"+A");
}

TEST_F(HotKeyTest, SaveClearAllDefaultAndAMalformedList) {
  folder.Write("Drivers\\ThirtySix\\DuMenu.ini",
               "[Player]\r\nExeFileName=C:\\p.exe\r\n2=65\r\n5=66\r\n"
               "[Broken]\r\nExeFileName=C:\\b.exe\r\n1=67\r\n3=17,x\r\n6=68\r\n");
  ASSERT_NO_FATAL_FAILURE(Start({"plugin_thirtysix"}, "ThirtySix"));
  ASSERT_NO_FATAL_FAILURE(OpenSettings(kGeneralTab));
  EXPECT_EQ(Cell(2), L"A");
  EXPECT_EQ(Cell(5), L"B");

  // Default after capturing: the saved table again, and nothing to save.
  Capture(2, Tap('Z', 0x2C));
  EXPECT_EQ(Cell(2), L"Z");
  Click(Control(kDefaultButton));
  Settle();
  EXPECT_EQ(Cell(2), L"A");
  EXPECT_FALSE(IsWindowEnabled(Control(kSaveButton)));

  // Clear all, then Save: no button key of the entry is left in the file.
  Click(Control(kClearAllButton));
  Settle();
  EXPECT_EQ(Cell(5), L"");
  EXPECT_TRUE(IsWindowEnabled(Control(kSaveButton)));
  Click(Control(kSaveButton));
  Settle();
  const std::string file = MenuFileText();
  EXPECT_EQ(file.substr(0, file.find("[Broken]")), "[Player]\r\nExeFileName=C:\\p.exe\r\n");

  // A malformed list: the box, and the rows before it.
  ClickLine(entryList, EntryLine(1));
  EXPECT_EQ(AnswerBox("Error"), "'x' is not a valid integer value");
  Settle();
  EXPECT_EQ(Cell(1), L"C");
  EXPECT_EQ(Cell(3), L"");
  EXPECT_EQ(Cell(6), L"") << "the rows after it stay empty";
}

TEST_F(HotKeyTest, AKeyAssignedInTheEditorIsReplayedAtTheLaunchedProgram) {
  const std::string logger = folder.AddProgram("key_logger", "apps\\logger.exe");
  folder.Write("Drivers\\ThirtySix\\DuMenu.ini", "[Logger]\r\nExeFileName=" + logger + "\r\n");
  ASSERT_NO_FATAL_FAILURE(Start({"plugin_thirtysix"}, "ThirtySix"));
  ASSERT_NO_FATAL_FAILURE(OpenSettings(kGeneralTab));
  Capture(5, Tap('B', 0x30));
  Click(Control(kSaveButton));
  Settle();
  ASSERT_NE(MenuFileText().find("\r\n5=66\r\n"), std::string::npos);

  HWND loggerWindow = nullptr;
  ASSERT_NO_FATAL_FAILURE(LaunchLoggerInFront(loggerWindow));
  PressButton(5);
  EXPECT_TRUE(WaitUntil([&] { return folder.Read("apps\\logger.exe.log").find("down 66") != std::string::npos; },
                        kSettingsWait));
  PostMessageA(loggerWindow, WM_CLOSE, 0, 0);
}

// A keyboard's media keys and Print Screen: stored as their own keys (not as
// the letters or keypad keys their scan codes name without E0), shown by
// name, and replayed as themselves.
TEST_F(HotKeyTest, MediaKeysAndPrintScreenAreStoredAsThemselvesShownByNameAndReplayed) {
  const std::string logger = folder.AddProgram("key_logger", "apps\\logger.exe");
  folder.Write("Drivers\\ThirtySix\\DuMenu.ini", "[Logger]\r\nExeFileName=" + logger + "\r\n");
  ASSERT_NO_FATAL_FAILURE(Start({"plugin_thirtysix"}, "ThirtySix"));
  ASSERT_NO_FATAL_FAILURE(OpenSettings(kGeneralTab));
  const struct {
    int row;
    std::vector<Stroke> strokes;
    const char* list;
    const wchar_t* text;  // null: the system's name, whatever the layout calls it
  } cases[] = {
      {5, Tap(VK_VOLUME_UP, 0x30, true), "175", L"Volume Up"},
      {6, Tap(VK_MEDIA_PLAY_PAUSE, 0x22, true), "179", L"Play/Pause"},
      {8, Tap(VK_SNAPSHOT, 0x37, true), "44", nullptr},
      {9, Tap(VK_DIVIDE, 0x35, true), "111", nullptr},
      {10,
       {Down(VK_CONTROL, 0x1D), Down(VK_VOLUME_DOWN, 0x2E, true), Up(VK_VOLUME_DOWN, 0x2E, true), Up(VK_CONTROL, 0x1D)},
       "17,174",
       L"Ctrl+Volume Down"},
  };
  for (const auto& c : cases) Capture(c.row, c.strokes);
  // Reloaded, a modifier reads with the system's name ("Control"), the key
  // with Kestrum's.
  const auto checkNames = [&](const char* when, bool reloaded) {
    for (const auto& c : cases) {
      if (c.text) {
        const std::wstring text = c.text, cell = Cell(c.row);
        const size_t plus = text.rfind(L'+');
        if (reloaded && plus != std::wstring::npos) {
          EXPECT_EQ(cell.substr(cell.size() < text.size() - plus ? 0 : cell.size() - (text.size() - plus)),
                    text.substr(plus))
              << when;
        } else {
          EXPECT_EQ(cell, text) << when;
        }
      } else {
        EXPECT_NE(Cell(c.row), L"") << when << " " << c.list;
      }
    }
  };
  checkNames("captured", false);
  Click(Control(kSaveButton));
  Settle();
  const std::string file = MenuFileText();
  for (const auto& c : cases) {
    EXPECT_NE(file.find("\r\n" + std::to_string(c.row) + "=" + c.list + "\r\n"), std::string::npos) << c.list << "\n"
                                                                                                    << file;
  }
  Click(Control(kDefaultButton));  // the table as the file holds it
  Settle();
  checkNames("reloaded", true);
  EXPECT_NE(Cell(8), Cell(9));

  HWND loggerWindow = nullptr;
  ASSERT_NO_FATAL_FAILURE(LaunchLoggerInFront(loggerWindow));
  for (int button : {5, 6, 8}) PressButton(static_cast<uint32_t>(button));
  EXPECT_TRUE(WaitUntil(
      [&] {
        const std::string log = folder.Read("apps\\logger.exe.log.scan");
        return log.find("down 175 scan 48 extended 1") != std::string::npos &&
               log.find("down 179 scan 34 extended 1") != std::string::npos &&
               log.find("down 44 scan 55 extended 1") != std::string::npos;
      },
      kSettingsWait))
      << folder.Read("apps\\logger.exe.log.scan");
  PostMessageA(loggerWindow, WM_CLOSE, 0, 0);
}

TEST_F(HotKeyTest, ARemotePressPicksItsRowAndTheNextKeysAreItsAssignment) {
  folder.Write("Drivers\\ThirtySix\\DuMenu.ini", "[Player]\r\nExeFileName=C:\\p.exe\r\n");
  ASSERT_NO_FATAL_FAILURE(Start({"plugin_thirtysix"}, "ThirtySix"));
  ASSERT_NO_FATAL_FAILURE(OpenSettings(kGeneralTab));
  FocusControl(entryList);
  PressButton(kHideShowCode);  // the menu's hide/show button, but the settings window is in front
  Settle();
  EXPECT_EQ(SendMessageW(Grid(), LB_GETCURSEL, 0, 0), 28);
  EXPECT_FALSE(IsWindowVisible(menu)) << "the press was the settings window's";
  FocusControl(Grid());
  Send(Tap('C', 0x2E));
  Settle();
  EXPECT_EQ(Cell(28), L"C");
}

// Keys assigned in the grid and not saved are saved when the user leaves
// the entry: a click on another entry, Close, the window's close box, or
// another receiver, which may take a copy of the menu.
TEST_F(HotKeyTest, UnsavedKeysAreSavedWhenTheEntryIsLeftOrTheWindowCloses) {
  folder.Write("Drivers\\ThirtySix\\DuMenu.ini",
               "[Player]\r\nExeFileName=C:\\p.exe\r\n2=65\r\n[Viewer]\r\nExeFileName=C:\\v.exe\r\n"
               "[Radio]\r\nExeFileName=C:\\r.exe\r\n");
  ASSERT_NO_FATAL_FAILURE(Start({"plugin_thirtysix", "plugin_thirty"}, "ThirtySix"));
  ASSERT_NO_FATAL_FAILURE(OpenSettings(kGeneralTab));
  const auto keyOf = [&](const std::string& entry, int button, const std::string& receiver = "ThirtySix") {
    char value[64] = {};
    GetPrivateProfileStringA(entry.c_str(), std::to_string(button).c_str(), "", value, sizeof value,
                             folder.Path("Drivers\\" + receiver + "\\DuMenu.ini").c_str());
    return std::string(value);
  };

  Capture(2, Tap('Z', 0x2C));
  Capture(5, Tap('B', 0x30));
  ClickLine(entryList, EntryLine(1));
  Settle();
  EXPECT_EQ(keyOf("Player", 2), "90");
  EXPECT_EQ(keyOf("Player", 5), "66");
  EXPECT_FALSE(IsWindowEnabled(Control(kSaveButton)));

  Capture(3, Tap('C', 0x2E));
  Click(Control(kCloseButton));
  ASSERT_TRUE(WaitForVisible(settings, false, kSettingsWait));
  EXPECT_EQ(keyOf("Viewer", 3), "67");

  // Shown again: the entry as the file holds it, nothing left to save.
  ASSERT_NO_FATAL_FAILURE(OpenSettings(kGeneralTab));
  EXPECT_EQ(Cell(3), L"C");
  EXPECT_FALSE(IsWindowEnabled(Control(kSaveButton)));
  Capture(4, Tap('D', 0x20));
  PostMessageW(settings, WM_CLOSE, 0, 0);
  ASSERT_TRUE(WaitForVisible(settings, false, kSettingsWait));
  EXPECT_EQ(keyOf("Viewer", 4), "68");

  // Choosing another receiver saves the entry's keys in its own receiver's
  // file first. That receiver has no menu yet: Kestrum offers to copy this
  // one, and its buttons, named as these are, take the keys along; the
  // buttons it lacks (30 to 35) take none.
  ASSERT_NO_FATAL_FAILURE(OpenSettings(kGeneralTab));
  ClickLine(entryList, EntryLine(2));
  Settle();
  Capture(1, Tap('E', 0x12));
  SendMessageW(Grid(), LB_SETTOPINDEX, 30, 0);  // the rows of the buttons the other receiver lacks
  Capture(33, Tap('F', 0x21));
  ASSERT_NO_FATAL_FAILURE(OpenSettings(kLocalizationTab));
  PickComboItem(Control(kReceiverList), ReceiverIndex(L"Thirty"));
  const HWND box = kestrum->WaitForMessageBox("Kestrum", kSettingsWait);
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(KestrumProcess::MessageBoxText(box),
            "This receiver has no menu yet. Copy the menu of ' ThirtySix ' to it? Keys go along to the buttons of "
            "the same names.");
  EXPECT_EQ(keyOf("Radio", 1), "69");
  EXPECT_EQ(keyOf("Radio", 33), "70");
  PostMessageA(box, WM_COMMAND, IDYES, 0);
  ASSERT_TRUE(WaitUntil([&] { return !IsWindow(box); }, kSettingsWait));
  Settle();
  EXPECT_EQ(Lines(), Wide({"Player", "Viewer", "Radio"}));
  EXPECT_EQ(keyOf("Player", 2, "Thirty"), "90");
  EXPECT_EQ(keyOf("Viewer", 4, "Thirty"), "68");
  EXPECT_EQ(keyOf("Radio", 1, "Thirty"), "69");
  EXPECT_EQ(keyOf("Radio", 33, "Thirty"), "");

  // Back to a receiver that has a menu: nothing is offered.
  PickComboItem(Control(kReceiverList), ReceiverIndex(L"ThirtySix"));
  Settle();
  EXPECT_EQ(kestrum->FindWindowOfClass("#32770"), nullptr);
}

// The check box turns the grid to each button's second list, "held": keys
// typed there are a long press's, stored as "<index>L" beside the press's
// list, which stays as it was.
TEST_F(HotKeyTest, TheHeldListIsEditedBesideThePressList) {
  folder.Write("Drivers\\ThirtySix\\DuMenu.ini", "[Player]\r\nExeFileName=C:\\p.exe\r\n2=32\r\n3L=13\r\n");
  ASSERT_NO_FATAL_FAILURE(Start({"plugin_thirtysix"}, "ThirtySix"));
  ASSERT_NO_FATAL_FAILURE(OpenSettings(kGeneralTab));
  // The system's names of the keys: Space (32) and Enter (13).
  const std::wstring space = Cell(2);
  EXPECT_NE(space, L"");
  EXPECT_EQ(Cell(3), L"");
  Click(Control(kHeldKeysCheck));
  Settle();
  EXPECT_EQ(Cell(2), L"") << "the held list of a button with only a press's keys";
  EXPECT_NE(Cell(3), L"");
  EXPECT_NE(Cell(3), space);
  Capture(2, Tap('B', 0x30));
  EXPECT_EQ(Cell(2), L"B");
  Click(Control(kSaveButton));
  Settle();
  const std::string file = MenuFileText();
  EXPECT_NE(file.find("\r\n2L=66\r\n"), std::string::npos) << file;
  EXPECT_NE(file.find("\r\n2=32\r\n"), std::string::npos) << file;
  EXPECT_NE(file.find("\r\n3L=13\r\n"), std::string::npos) << file;
  Click(Control(kHeldKeysCheck));
  Settle();
  EXPECT_EQ(Cell(2), space) << "back to the press's keys";

  // An edit in the entry dialog takes the held lists along, with a change
  // not saved yet.
  Click(Control(kHeldKeysCheck));
  Settle();
  Capture(4, Tap('D', 0x20));
  const HWND dialog = OpenDialog(kEditButton);
  ASSERT_NE(dialog, nullptr);
  Retype(ControlById(dialog, kNameField), L"Music");
  ASSERT_TRUE(Confirm(dialog));
  Settle();
  const std::string edited = MenuFileText();
  EXPECT_EQ(edited.find("[Player]"), std::string::npos) << edited;
  for (const char* line : {"[Music]\r\n", "\r\n2=32\r\n", "\r\n2L=66\r\n", "\r\n3L=13\r\n", "\r\n4L=68\r\n"}) {
    EXPECT_NE(edited.find(line), std::string::npos) << line << " missing from " << edited;
  }
  EXPECT_FALSE(IsWindowEnabled(Control(kSaveButton))) << "nothing left to save";
}
