// Languages on a running Kestrum.exe: the language box, every caption of the
// settings window and the entry dialog read back from the windows, the
// message boxes, the stored choice, and language files that lack keys or
// break the rules.
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>

#include "config/language_file.h"
#include "config/language_keys.h"
#include "host/forms/colour_table.h"
#include "host/tests/support/settings_fixture.h"
#include "testsupport/build_paths.h"
#include "testsupport/tray_spy.h"
#include "win32/code_page.h"

namespace {

using namespace settings_ids;
namespace fs = std::filesystem;

constexpr unsigned kWait = kSettingsWait;
constexpr uint32_t kSelect = 34;

const char kMenu[] =
    "[Player]\r\nExeFileName=C:\\Programs\\player.exe\r\nVisible=1\r\n"
    "[Viewer]\r\nExeFileName=C:\\Programs\\viewer.exe\r\nVisible=1\r\n";

// Controls of the settings window whose texts are their own, not a
// language's.
const char* const kNeverTranslated[] = {"Label3", "MailToLabel", "Label5", "Label11"};
// Group boxes and a panel without a caption of their own: a language gives
// them none either.
const char* const kWithoutCaption[] = {"GroupBox1", "GroupBox2", "GroupBox5", "GroupBox6", "Panel1"};

std::string ReadBytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// What the screen shows of a window.
struct Picture {
  LONG Width = 0;
  LONG Height = 0;
  std::vector<uint32_t> Pixels;
  bool operator==(const Picture& other) const {
    return Width == other.Width && Height == other.Height && Pixels == other.Pixels;
  }
};

Picture PictureOf(HWND window) {
  RECT area{};
  GetWindowRect(window, &area);
  return {area.right - area.left, area.bottom - area.top, ScreenPixels(area)};
}

// Another process's pop-up menu cannot be read item by item, but it can be
// seen: this is the picture of a pop-up menu of our own with these items,
// drawn by the same system code at the same place.
Picture PopupMenuPicture(const std::vector<std::wstring>& items, POINT at) {
  static Picture taken;
  taken = {};
  HWND owner = CreateWindowExW(WS_EX_TOOLWINDOW, L"STATIC", L"", WS_POPUP, 0, 0, 0, 0, nullptr, nullptr,
                               GetModuleHandleW(nullptr), nullptr);
  HMENU popup = CreatePopupMenu();
  UINT id = 1;
  for (const std::wstring& item : items) AppendMenuW(popup, MF_STRING, id++, item.c_str());
  SetForegroundWindow(owner);
  // The menu's own loop dispatches the timer: take the picture once the
  // menu has painted, then close it.
  const UINT_PTR timer = SetTimer(nullptr, 0, 700, [](HWND, UINT, UINT_PTR, DWORD) {
    EnumThreadWindows(
        GetCurrentThreadId(),
        [](HWND window, LPARAM) -> BOOL {
          wchar_t className[16] = {};
          GetClassNameW(window, className, 16);
          if (std::wstring(className) != L"#32768" || !IsWindowVisible(window)) return TRUE;
          taken = PictureOf(window);
          return FALSE;
        },
        0);
    EndMenu();
  });
  TrackPopupMenu(popup, TPM_LEFTALIGN | TPM_TOPALIGN | TPM_RETURNCMD | TPM_RIGHTBUTTON, at.x, at.y, 0, owner, nullptr);
  KillTimer(nullptr, timer);
  DestroyMenu(popup);
  DestroyWindow(owner);
  return taken;
}

// A shipped language file's texts, by section and key.
// How the language box lists the shipped Russian file: in Russian.
const std::wstring kRussianOwnName = L"\u0420\u0443\u0441\u0441\u043a\u0438\u0439";  // "Русский"

class ShippedLanguage {
 public:
  explicit ShippedLanguage(const std::string& name)
      : file_(LanguageFile::Parse(ReadBytes(StageDir() + "\\localization\\" + name + ".ini"))) {}
  std::wstring Text(const char* section, const std::string& key) const {
    const auto value = file_.Value(section, key);
    EXPECT_TRUE(value.has_value()) << section << "/" << key;
    return Widen(value.value_or(""), file_.InAnsiCodePage() ? CP_ACP : CP_UTF8);
  }

 private:
  LanguageFile file_;
};

// The expected text of every settings-window caption under a language:
// its control's name, and the text.
std::map<std::string, std::wstring> ExpectedSettingsCaptions(const ShippedLanguage* language) {
  std::map<std::string, std::wstring> expected;
  for (const LanguageKey& key : LanguageKeys()) {
    if (std::string(key.Section) != kSettingsSection) continue;
    std::string name = key.Key;
    name = name == "Caption" ? "Formx" : name.substr(0, name.size() - std::string(".Caption").size());
    expected[name] = language ? language->Text(key.Section, key.Key) : key.BuiltIn;
  }
  for (const char* name : kWithoutCaption) expected[name] = L"";
  return expected;
}

class LocalizationTest : public SettingsWindowTest {
 protected:
  void AddShippedLanguage(const std::string& name) {
    fs::create_directories(folder.Path("localization"));
    fs::copy_file(StageDir() + "\\localization\\" + name + ".ini", folder.Path("localization\\" + name + ".ini"));
  }
  void WriteLanguage(const std::string& name, const std::string& bytes) {
    fs::create_directories(folder.Path("localization"));
    folder.Write("localization\\" + name + ".ini", bytes);
  }
  std::string StoredLanguage() {
    const std::string preferences = folder.Read("Preferences.ini");
    const size_t at = preferences.find("[Localization]\r\nLanguage=");
    if (at == std::string::npos) return "(none)";
    const size_t begin = preferences.find('=', at) + 1;
    return preferences.substr(begin, preferences.find('\r', begin) - begin);
  }

  HWND Named(const std::string& name) { return ControlByName(settings, name); }
  std::wstring TextOf(const std::string& name) {
    HWND control = Named(name);
    EXPECT_NE(control, nullptr) << name;
    return control ? WindowText(control) : L"(missing)";
  }
  // Every caption of the table, read back from the windows.
  void ExpectSettingsCaptions(const std::map<std::string, std::wstring>& expected) {
    for (const auto& [name, text] : expected) EXPECT_EQ(TextOf(name), text) << name;
  }
  std::map<std::string, std::wstring> OwnTexts() {
    std::map<std::string, std::wstring> texts;
    for (const char* name : kNeverTranslated) texts[name] = TextOf(name);
    return texts;
  }
  // The hot-key grid's two headings.
  std::pair<std::wstring, std::wstring> GridHeadings() {
    const std::wstring text = TextOf("StringGrid1Heading");
    const size_t tab = text.find(L'\t');
    return {text.substr(0, tab), tab == std::wstring::npos ? L"(no tab)" : text.substr(tab + 1)};
  }
  // The tray icon's pop-up menu as the screen shows it, and where it stands.
  Picture TrayMenuPicture(POINT& at) {
    PostMessageW(menu, UM_TRAYNOTIFY, 0, WM_RBUTTONDOWN);
    HWND popup = nullptr;
    if (!WaitUntil([&] { return (popup = kestrum->FindWindowOfClass("#32768")) && IsWindowVisible(popup); }, kWait)) {
      return {};
    }
    // Once painted, the picture stays the same from one look to the next.
    Picture picture = PictureOf(popup), previous;
    for (int i = 0; i < 20 && !(picture == previous); ++i) {
      Sleep(150);
      previous = picture;
      picture = PictureOf(popup);
    }
    RECT area{};
    GetWindowRect(popup, &area);
    at = {area.left, area.top};
    PostMessageW(popup, WM_KEYDOWN, VK_ESCAPE, 0);
    WaitForVisible(popup, false, kWait);
    return picture;
  }
  std::set<std::wstring> Languages() {
    const auto items = ComboItems(Control(kLanguageList));
    return {items.begin(), items.end()};
  }
  void PickLanguage(const std::wstring& language) {
    const auto items = ComboItems(Control(kLanguageList));
    const auto at = std::find(items.begin(), items.end(), language);
    ASSERT_NE(at, items.end());
    PickComboItem(Control(kLanguageList), static_cast<int>(at - items.begin()));
    Settle();
  }
  // Typing into the language box's edit field, as the user would.
  void TypeLanguage(const std::wstring& text) {
    HWND edit = GetWindow(Control(kLanguageList), GW_CHILD);
    ASSERT_NE(edit, nullptr);
    Retype(edit, text);
    Settle();
  }
  // The box of this caption: its text, after which it is answered with OK.
  std::wstring AnswerWideBox(const std::wstring& caption) {
    HWND box = kestrum->WaitForMessageBox(caption, kWait);
    if (!box) return L"(no box)";
    std::wstring text = KestrumProcess::MessageBoxWideText(box);
    KestrumProcess::PressOk(box);
    WaitUntil([&] { return !IsWindow(box); }, kWait);
    return text;
  }
  // Kestrum started (again) on the folder as it is.
  void Launch() {
    kestrum.reset();
    kestrum = std::make_unique<KestrumProcess>(folder);
    menu = kestrum->WaitForMenuWindow();
    ASSERT_NE(menu, nullptr);
    ASSERT_TRUE(WaitUntil([&] { return Polled("ThirtySix"); }, kWait)) << "start-up is over";
  }
};

// The whole switch, on a system whose ANSI code page (1252) has no Cyrillic:
// the shipped Russian file is UTF-8 with a byte-order mark.
TEST_F(LocalizationTest, SwitchingToRussianChangesEveryTextAtOnceAndComesBackAtTheNextStart) {
  ASSERT_EQ(GetACP(), 1252u) << "this test wants a code page without Cyrillic";
  folder.Write("Drivers\\ThirtySix\\DuMenu.ini", kMenu);
  AddShippedLanguage("English");
  AddShippedLanguage("Russian");
  ASSERT_NO_FATAL_FAILURE(Start({"plugin_thirtysix"}, "ThirtySix"));
  ASSERT_NO_FATAL_FAILURE(OpenSettings(kLocalizationTab));

  // Nothing stored: English is preselected, applied and stored.
  EXPECT_EQ(Languages(), (std::set<std::wstring>{L"English", kRussianOwnName})) << "each named in itself";
  EXPECT_TRUE(IsWindowEnabled(Control(kLanguageList)));
  EXPECT_EQ(WindowText(Control(kLanguageList)), L"English");
  EXPECT_EQ(StoredLanguage(), "English");
  ExpectSettingsCaptions(ExpectedSettingsCaptions(nullptr));
  EXPECT_EQ(GridHeadings(), std::make_pair(std::wstring(L"  RC buttons:"), std::wstring(L"  Keyboard:")));
  ClickLine(entryList, EntryLine(0));
  Settle();
  const auto ownTexts = OwnTexts();
  EXPECT_EQ(ownTexts.at("Label3"), L"C:\\Programs\\player.exe");

  POINT at{};
  const Picture englishTrayMenu = TrayMenuPicture(at);
  ASSERT_GT(englishTrayMenu.Width, 0);
  EXPECT_TRUE(englishTrayMenu == PopupMenuPicture({L"Preferences...", L"Show menu", L"Exit"}, at));

  const ShippedLanguage russian("Russian");
  TraySpy tray;
  ASSERT_TRUE(tray.Ready());
  PickLanguage(kRussianOwnName);
  ExpectSettingsCaptions(ExpectedSettingsCaptions(&russian));
  const std::vector<std::wstring> tips = tray.TipsOf(menu);
  ASSERT_FALSE(tips.empty()) << "the tip of the icon that is there changes";
  // The program's caption, and under it the receiver's state in the same language.
  EXPECT_EQ(tips.back(), russian.Text(kDialogsSection, "TrayHint") + L"\nThirtySix: " +
                             russian.Text(kDialogsSection, "ReceiverReady"));
  const Picture russianTrayMenu = TrayMenuPicture(at);
  EXPECT_TRUE(russianTrayMenu == PopupMenuPicture({russian.Text(kMenuSection, "PopupMenu1.N2"),
                                                   russian.Text(kMenuSection, "PopupMenu1.N3"),
                                                   russian.Text(kMenuSection, "PopupMenu1.N1")},
                                                  at));
  EXPECT_FALSE(russianTrayMenu == englishTrayMenu);
  EXPECT_EQ(TextOf("TabSheet1"), L"&\u041e\u0431\u0449\u0438\u0435") << "spot check of the table: \"&Общие\"";
  EXPECT_EQ(OwnTexts(), ownTexts) << "the path label, the e-mail link and the information labels keep their texts";
  EXPECT_EQ(GridHeadings(),
            std::make_pair(russian.Text(kDialogsSection, "DuButtons"), russian.Text(kDialogsSection, "Keyboard")));
  EXPECT_EQ(StoredLanguage(), "Russian") << "stored by its file's name";
  // The colour lists in plain words of the language; the colours stay.
  const std::vector<std::wstring> colours = ComboItems(Control(kActiveBox));
  ASSERT_GT(colours.size(), 5u);
  EXPECT_EQ(colours[0], russian.Text(kColourNamesSection, "Custom"));
  EXPECT_EQ(colours[5], russian.Text(kColourNamesSection, "Navy"));

  // The entry dialog: its title, its three translated controls, and its two
  // buttons that keep their texts; the duplicate-name box.
  HWND dialog = OpenDialog(kAddButton);
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(WindowText(dialog), russian.Text(kDialogsSection, "FormnAddingCaption"));
  for (const char* name : {"Label1", "Label2", "Button3"}) {
    EXPECT_EQ(WindowText(ControlByName(dialog, name)),
              russian.Text(kEntryDialogSection, std::string(name) + ".Caption"))
        << name;
  }
  EXPECT_EQ(WindowText(ControlByName(dialog, "Button1")), L"&Ok");
  EXPECT_EQ(WindowText(ControlByName(dialog, "Button2")), L"&Cancel");
  // Browse's second choice opens the list of Store apps in the language
  // (Wine has none to list: it says so).
  Click(ControlById(dialog, kBrowseButton));
  ASSERT_TRUE(ChooseFromPopupMenu(1));
  const HWND storeApps = kestrum->WaitForWindowOfClass("KestrumStoreApps", kWait);
  ASSERT_NE(storeApps, nullptr);
  ASSERT_TRUE(WaitForVisible(storeApps, true, kWait));
  EXPECT_EQ(WindowText(storeApps), russian.Text(kEntryDialogSection, "StoreAppsCaption"));
  const HWND noApps = ControlById(storeApps, kNoStoreAppsLabel);
  if (IsWindowVisible(noApps)) {
    EXPECT_EQ(WindowText(noApps), russian.Text(kEntryDialogSection, "NoStoreApps"));
  }
  PostMessageW(storeApps, WM_COMMAND, IDCANCEL, 0);
  ASSERT_TRUE(WaitForVisible(storeApps, false, kWait));
  Type(ControlById(dialog, kNameField), L"Viewer");
  Type(ControlById(dialog, kPathField), L"C:\\Programs\\other.exe");
  ASSERT_TRUE(Confirm(dialog));
  EXPECT_EQ(AnswerWideBox(russian.Text(kDialogsSection, "strError")),
            L"\u041f\u0443\u043d\u043a\u0442 ' Viewer ' \u0443\u0436\u0435 \u0435\u0441\u0442\u044c \u0432 "
            L"\u043c\u0435\u043d\u044e");

  // The list of the Start menu's programs: its title and buttons.
  Click(Control(kStartMenuButton));
  HWND startMenu = nullptr;
  ASSERT_TRUE(WaitUntil(
      [&] { return (startMenu = kestrum->FindWindowOfClass("TFormStartMenu")) && IsWindowVisible(startMenu); }, kWait));
  EXPECT_EQ(WindowText(startMenu), russian.Text(kDialogsSection, "StartMenuCaption"));
  EXPECT_EQ(WindowText(ControlByName(startMenu, "StartMenuOk")), russian.Text(kDialogsSection, "StartMenuOk"));
  EXPECT_EQ(WindowText(ControlByName(startMenu, "StartMenuCancel")), russian.Text(kDialogsSection, "StartMenuCancel"));
  PressKey(ControlById(startMenu, kStartMenuList), VK_ESCAPE);
  EXPECT_TRUE(WaitUntil([&] { return !IsWindow(startMenu) || !IsWindowVisible(startMenu); }, kWait));
  Settle();

  // The delete confirmation.
  ClickLine(entryList, EntryLine(1));
  Settle();
  Click(Control(kDeleteButton));
  const std::wstring deleteQuery = russian.Text(kDialogsSection, "strDeleteQuery");
  EXPECT_EQ(AnswerWideBox(L"Confirm"), deleteQuery.substr(0, deleteQuery.find(L"%s")) + L"Viewer" +
                                           deleteQuery.substr(deleteQuery.find(L"%s") + 2));

  // The launch-failure box, from the on-screen menu.
  TakeForeground();
  PressButton(kHideShowCode);
  ASSERT_TRUE(WaitForVisible(menu, true, kWait));
  PressButton(kSelect);
  EXPECT_EQ(AnswerWideBox(russian.Text(kDialogsSection, "strAttention")),
            L"\u041d\u0435\u0432\u043e\u0437\u043c\u043e\u0436\u043d\u043e \u0437\u0430\u043f\u0443\u0441\u0442\u0438"
            L"\u0442\u044c ' C:\\Programs\\player.exe '");

  // The next start preselects and applies the stored language.
  ASSERT_NO_FATAL_FAILURE(Launch());
  ASSERT_NO_FATAL_FAILURE(OpenSettings(kGeneralTab));
  EXPECT_EQ(WindowText(Control(kLanguageList)), kRussianOwnName);
  ExpectSettingsCaptions(ExpectedSettingsCaptions(&russian));
}

// The same texts from a file in the system's ANSI code page, on a system
// whose code page is Cyrillic (1251). The test command runs this case under
// a Russian locale, which Kestrum inherits.
TEST_F(LocalizationTest, AFileInTheCyrillicCodePageReadsThroughIt) {
  ASSERT_EQ(GetACP(), 1251u) << "run under LC_ALL=ru_RU.UTF-8";
  const ShippedLanguage russian("Russian");
  const std::string utf8 = ReadBytes(StageDir() + "\\localization\\Russian.ini").substr(3);  // without its mark
  WriteLanguage("Russian", Narrow(Widen(utf8, CP_UTF8), 1251));
  ASSERT_NO_FATAL_FAILURE(Start({"plugin_thirtysix"}, "ThirtySix"));
  ASSERT_NO_FATAL_FAILURE(OpenSettings(kLocalizationTab));
  EXPECT_EQ(WindowText(Control(kLanguageList)), kRussianOwnName) << "the only language, so preselected";
  ExpectSettingsCaptions(ExpectedSettingsCaptions(&russian));
}

TEST_F(LocalizationTest, WithoutLanguageFilesTheBoxIsDisabledAndTheBuiltInTextsStay) {
  ASSERT_NO_FATAL_FAILURE(Start({"plugin_thirtysix"}, "ThirtySix"));
  ASSERT_NO_FATAL_FAILURE(OpenSettings(kLocalizationTab));
  EXPECT_FALSE(IsWindowEnabled(Control(kLanguageList)));
  EXPECT_TRUE(ComboItems(Control(kLanguageList)).empty());
  ExpectSettingsCaptions(ExpectedSettingsCaptions(nullptr));
  EXPECT_EQ(StoredLanguage(), "(none)");
}

// A translator's file that lacks keys, and one whose message breaks the
// one-%s rule; typing into the language box.
TEST_F(LocalizationTest, MissingKeysBrokenMessagesAndTypedNames) {
  folder.Write("Drivers\\ThirtySix\\DuMenu.ini", kMenu);
  AddShippedLanguage("English");
  WriteLanguage("Sparse",
                "[Formx]\r\nTabSheet1.Caption=Sparse general\r\n"
                "[Dialogs]\r\nLanguageName=Sparsam\r\nKeyboard=Keys\r\nmesAlreadyExist=Twice: %s and %s\r\n");
  ASSERT_NO_FATAL_FAILURE(Start({"plugin_thirtysix"}, "ThirtySix", "[Localization]\r\nLanguage=sparse\r\n"));
  ASSERT_NO_FATAL_FAILURE(OpenSettings(kGeneralTab));
  EXPECT_EQ(WindowText(Control(kLanguageList)), L"Sparsam") << "the stored file name, found in any case, "
                                                               "shown by the language's own name";

  EXPECT_EQ(TextOf("TabSheet1"), L"Sparse general");
  EXPECT_EQ(TextOf("Label1"), L"no translation") << "a translator's marker on labels";
  EXPECT_EQ(TextOf("SaveButton"), L"no translation");
  EXPECT_EQ(TextOf("GroupBox3"), L"") << "group boxes stay empty";
  EXPECT_EQ(TextOf("Panel2"), L"");
  EXPECT_EQ(TextOf("Formx"), L"Kestrum") << "a window title falls back to the built-in text";
  EXPECT_EQ(GridHeadings(), std::make_pair(std::wstring(), std::wstring(L"Keys"))) << "no DuButtons: empty heading";

  // The broken message is reported instead, in a box captioned with the
  // built-in "Error" that the file lacks; nothing is added.
  const std::string menuBefore = folder.Read("Drivers\\ThirtySix\\DuMenu.ini");
  HWND dialog = OpenDialog(kAddButton);
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(WindowText(dialog), L"Add menu item") << "a missing dialog title falls back too";
  EXPECT_EQ(WindowText(ControlByName(dialog, "Label1")), L"no translation");
  Type(ControlById(dialog, kNameField), L"Player");
  Type(ControlById(dialog, kPathField), L"C:\\Programs\\other.exe");
  ASSERT_TRUE(Confirm(dialog));
  const std::wstring report = AnswerWideBox(L"Error");
  EXPECT_NE(report.find(L"Twice: %s and %s"), std::wstring::npos) << testing::PrintToString(report);
  EXPECT_EQ(folder.Read("Drivers\\ThirtySix\\DuMenu.ini"), menuBefore);

  // The first letters of a name change nothing; the whole name in another
  // case applies the language.
  ASSERT_NO_FATAL_FAILURE(OpenSettings(kLocalizationTab));
  TypeLanguage(L"Engl");
  EXPECT_EQ(TextOf("TabSheet1"), L"Sparse general");
  EXPECT_EQ(StoredLanguage(), "Sparse");
  TypeLanguage(L"english");
  ExpectSettingsCaptions(ExpectedSettingsCaptions(nullptr));
  EXPECT_EQ(StoredLanguage(), "English");
  // A language's name in itself serves as well as its file's.
  TypeLanguage(L"sparsam");
  EXPECT_EQ(StoredLanguage(), "Sparse");
  TypeLanguage(L"ENGLISH");
  EXPECT_EQ(StoredLanguage(), "English");
}

}  // namespace
