// Language files: how one is read, which language is preselected, and the
// shipped files held to the full key list and the built-in texts.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>

#include "common/text.h"
#include "config/language_file.h"
#include "config/language_keys.h"

namespace {
namespace fs = std::filesystem;

// UTF-8 as UTF-16 code units, each in a wchar_t, through the file codec.
std::wstring FromUtf8(const std::string& utf8) {
  // EncodeFile puts a two-byte order mark first, so reading starts at index 2 and takes each
  // following pair as a little-endian code unit.
  const std::string bytes = EncodeFile(FileEncoding::kUtf16Le, utf8);
  std::wstring wide;
  for (size_t i = 2; i + 1 < bytes.size(); i += 2) {
    // Both bytes go through unsigned char first; where char is signed, a byte such as 0xD0 would
    // widen to a negative value and set high bits.
    wide += static_cast<wchar_t>(static_cast<unsigned char>(bytes[i]) | static_cast<unsigned char>(bytes[i + 1]) << 8);
  }
  return wide;
}

TEST(LanguageFile, ReadsAnsiAndMarkedFilesAlike) {
  const std::string russianUtf8 = "\xd0\x92\xd1\x8b\xd1\x85\xd0\xbe\xd0\xb4";  // "Выход"
  const std::string body = "[Form1]\r\nPopupMenu1.N1=" + russianUtf8 + "\r\n[Dialogs]\r\nDuButtons=\"  RC:\"\r\n";

  // A UTF-8 byte-order mark makes the file read as marked text rather than in the code page.
  const LanguageFile utf8 = LanguageFile::Parse("\xef\xbb\xbf" + body);
  EXPECT_FALSE(utf8.InAnsiCodePage());
  EXPECT_EQ(utf8.Value("form1", "popupmenu1.n1"), russianUtf8) << "names compare without regard to case";
  EXPECT_EQ(utf8.Value("Dialogs", "DuButtons"), "  RC:") << "quotes keep the leading blanks";
  EXPECT_EQ(utf8.Value("Dialogs", "Keyboard"), std::nullopt);
  EXPECT_EQ(utf8.Value("Formx", "Caption"), std::nullopt);

  // The UTF-16 file yields the same UTF-8 bytes as the UTF-8 file for the same text.
  const LanguageFile utf16 = LanguageFile::Parse(EncodeFile(FileEncoding::kUtf16Le, body));
  EXPECT_FALSE(utf16.InAnsiCodePage());
  EXPECT_EQ(utf16.Value("Form1", "PopupMenu1.N1"), russianUtf8);

  // Windows-1251 bytes of the same word stay as they are, for the code page
  // to read.
  const LanguageFile ansi = LanguageFile::Parse("[Form1]\r\nPopupMenu1.N1=\xc2\xfb\xf5\xee\xe4\r\n");
  // Without a mark the file counts as code-page text, and its bytes come back unchanged.
  EXPECT_TRUE(ansi.InAnsiCodePage());
  EXPECT_EQ(ansi.Value("Form1", "PopupMenu1.N1"), "\xc2\xfb\xf5\xee\xe4");

  EXPECT_EQ(LanguageFile().Value("Form1", "PopupMenu1.N1"), std::nullopt) << "no file: every key is missing";
}

TEST(LanguageFile, NamesAndPreselection) {
  EXPECT_EQ(LanguageNameOf(L"Russian.ini"), L"Russian");
  // The name ends at the first dot, so "English.old.ini" gives "English" and ".ini" gives an empty
  // name.
  EXPECT_EQ(LanguageNameOf(L"English.old.ini"), L"English");
  EXPECT_EQ(LanguageNameOf(L".ini"), L"");

  // Each wchar_t becomes one char for the comparison, which the ASCII names below pass through
  // intact.
  const auto sameName = [](std::wstring_view a, std::wstring_view b) {
    return EqualsIgnoreCase(std::string(a.begin(), a.end()), std::string(b.begin(), b.end()));
  };
  struct Case {
    std::vector<std::wstring> names;
    const wchar_t* stored;
    // Index into names of the language that should be preselected.
    size_t expected;
  };
  const Case cases[] = {
      {{L"Russian", L"English"}, L"russian", 0},  // the stored one, in any case
      {{L"Russian", L"English"}, L"", 1},         // nothing stored: English
      {{L"Russian", L"English"}, L"Klingon", 1},  // stored but gone: English
      {{L"Russian", L"Deutsch"}, L"Klingon", 0},  // no English either: the first
      {{L"Russian"}, L"Russ", 0},                 // a partial name is no match
  };
  for (const Case& c : cases) EXPECT_EQ(PreselectedLanguage(c.names, c.stored, sameName), c.expected);
}

TEST(LanguageKeys, MissingKeysGiveTheMarkerEmptyOrTheBuiltInText) {
  // A key missing from a file reads as the marker "no translation", as empty text, or as the
  // built-in English text, depending on the key.
  EXPECT_EQ(MissingText(*FindLanguageKey("Formx", "Label1.Caption")), L"no translation");
  EXPECT_EQ(MissingText(*FindLanguageKey("Formx", "GroupBox3.Caption")), L"");
  EXPECT_EQ(MissingText(*FindLanguageKey("Formx", "Panel2.Caption")), L"");
  EXPECT_EQ(MissingText(*FindLanguageKey("Dialogs", "DuButtons")), L"");
  EXPECT_EQ(MissingText(*FindLanguageKey("Dialogs", "strError")), L"Error");
  EXPECT_EQ(MissingText(*FindLanguageKey("Form1", "PopupMenu1.N1")), L"Exit");
  EXPECT_EQ(MissingText(*FindLanguageKey("Formx", "Caption")), L"Kestrum");
  EXPECT_EQ(MissingText(*FindLanguageKey("Formn", "Button3.Caption")), L"no translation");
  EXPECT_EQ(FindLanguageKey("Formx", "Label3.Caption"), nullptr) << "the path label is never translated";
}

// The shipped files, as the build lays them out.
std::vector<fs::path> ShippedLanguageFiles() {
  std::vector<fs::path> files;
  // The directory comes from the build as KESTRUM_LOCALIZATION_DIR. Entries arrive in no set
  // order, so the names are compared as a set below.
  for (const auto& entry : fs::directory_iterator(KESTRUM_LOCALIZATION_DIR)) {
    if (entry.path().extension() == ".ini") files.push_back(entry.path());
  }
  return files;
}

LanguageFile ReadLanguageFile(const fs::path& path) {
  // Binary mode hands the byte-order mark and CRLF endings to Parse unchanged.
  std::ifstream in(path, std::ios::binary);
  return LanguageFile::Parse(std::string(std::istreambuf_iterator<char>(in), {}));
}

TEST(ShippedLanguageFiles, HoldEveryKeyWithTheBuiltInTextsPlaceholders) {
  const auto files = ShippedLanguageFiles();
  std::set<std::string> names;
  for (const fs::path& path : files) names.insert(path.filename().string());
  EXPECT_EQ(names, (std::set<std::string>{"English.ini", "Russian.ini"}));

  for (const fs::path& path : files) {
    SCOPED_TRACE(path.filename().string());
    const LanguageFile file = ReadLanguageFile(path);
    for (const LanguageKey& key : LanguageKeys()) {
      SCOPED_TRACE(std::string(key.Section) + "/" + key.Key);
      const auto value = file.Value(key.Section, key.Key);
      // ASSERT ends the test when the key is missing, so the dereferences below never see an empty
      // optional.
      ASSERT_TRUE(value.has_value()) << "missing";
      EXPECT_FALSE(value->empty());
      // A translation must keep as many placeholders as the built-in text.
      EXPECT_EQ(PlaceholderCount(*value), PlaceholderCount(key.BuiltIn));
      if (std::string_view(key.Section) == kDialogsSection) {
        // Dialog texts are formatted with one argument, so each must format successfully given
        // "x".
        EXPECT_TRUE(FormatMessageText(FromUtf8(*value), L"x").has_value()) << "a directive other than %s";
      }
    }
  }
}

TEST(ShippedLanguageFiles, EnglishIsTheBuiltInTextsAndRussianReadsOnEverySystem) {
  const LanguageFile english = ReadLanguageFile(fs::path(KESTRUM_LOCALIZATION_DIR) / "English.ini");
  for (const LanguageKey& key : LanguageKeys()) {
    // value_or turns a missing key into empty text, which fails the comparison instead of
    // throwing.
    EXPECT_EQ(FromUtf8(english.Value(key.Section, key.Key).value_or("")), key.BuiltIn) << key.Section << "/" << key.Key;
  }
  // Marked as UTF-8, so no code page decides how it reads.
  const LanguageFile russian = ReadLanguageFile(fs::path(KESTRUM_LOCALIZATION_DIR) / "Russian.ini");
  EXPECT_FALSE(russian.InAnsiCodePage());
  // The expected text is written as escapes so the source stays ASCII.
  EXPECT_EQ(FromUtf8(russian.Value("Form1", "PopupMenu1.N1").value_or("")), L"\u0412\u044b\u0445\u043e\u0434");
  EXPECT_EQ(FromUtf8(russian.Value("Formn", "ExeFilesFilter").value_or("")),
            L"\u0438\u0441\u043f\u043e\u043b\u043d\u0438\u043c\u044b\u0435 \u0444\u0430\u0439\u043b\u044b exe");
}

}  // namespace
