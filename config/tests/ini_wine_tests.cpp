// Our INI layer against the Windows profile functions: the same edits on
// twin files, and every read compared. The written bytes may differ (our
// writer keeps untouched lines as they were); what is read may not.
#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <filesystem>
#include <random>

#include "config/config_files.h"
#include "config/file_encoding.h"
#include "config/ini_file.h"
#include "testsupport/temp_dir.h"

namespace {
namespace fs = std::filesystem;
using Names = std::vector<std::string>;

Names SplitNulList(const std::vector<char>& buffer) {
  Names names;
  const char* p = buffer.data();
  while (*p) {
    names.emplace_back(p);
    p += names.back().size() + 1;
  }
  return names;
}

// The Windows side, through the ANSI profile functions with the buffer
// sizes the program reads with.
struct WindowsIni {
  std::string path;

  std::string Read(const std::string& section, const std::string& key, const std::string& defaultValue) const {
    char buffer[2048];
    GetPrivateProfileStringA(section.c_str(), key.c_str(), defaultValue.c_str(), buffer, sizeof buffer, path.c_str());
    return buffer;
  }
  Names Sections() const {
    std::vector<char> buffer(IniDocument::kNameListBytes + 2, '\0');
    GetPrivateProfileSectionNamesA(buffer.data(), IniDocument::kNameListBytes, path.c_str());
    return SplitNulList(buffer);
  }
  Names Keys(const std::string& section) const {
    std::vector<char> buffer(IniDocument::kNameListBytes + 2, '\0');
    GetPrivateProfileStringA(section.c_str(), nullptr, "", buffer.data(), IniDocument::kNameListBytes, path.c_str());
    return SplitNulList(buffer);
  }
  // Every change goes to disk and the profile cache lets go of the file,
  // so that the next read parses the file as it stands.
  void Flush() const { WritePrivateProfileStringA(nullptr, nullptr, nullptr, path.c_str()); }
  void Write(const std::string& section, const std::string& key, const std::string& value) const {
    WritePrivateProfileStringA(section.c_str(), key.c_str(), value.c_str(), path.c_str());
    Flush();
  }
  void Delete(const std::string& section, const std::string& key) const {
    WritePrivateProfileStringA(section.c_str(), key.c_str(), nullptr, path.c_str());
    Flush();
  }
  void Erase(const std::string& section) const {
    WritePrivateProfileStringA(section.c_str(), nullptr, nullptr, path.c_str());
    Flush();
  }
};

class Twins {
 public:
  Twins(const TempDir& dir, const std::string& name, const std::string& seed)
      : ours_((dir.Path() / (name + "-ours.ini")).string()), windows_{(dir.Path() / (name + "-windows.ini")).string()} {
    dir.WriteFile(name + "-ours.ini", seed);
    dir.WriteFile(name + "-windows.ini", seed);
  }

  void Write(const std::string& s, const std::string& k, const std::string& v) {
    IniWriteString(ours_, s, k, v);
    windows_.Write(s, k, v);
  }
  void Delete(const std::string& s, const std::string& k) {
    IniDeleteKey(ours_, s, k);
    windows_.Delete(s, k);
  }
  void Erase(const std::string& s) {
    IniEraseSection(ours_, s);
    windows_.Erase(s);
  }

  // Compares every read: section lists, key lists of each listed section
  // and of the probes, and each probe key in every case spelling.
  void ExpectSameReads(const Names& sectionProbes, const Names& keyProbes, const std::string& context) const {
    const Names sections = IniSectionNames(ours_);
    EXPECT_EQ(sections, windows_.Sections()) << context;
    Names allSections = sectionProbes;
    allSections.insert(allSections.end(), sections.begin(), sections.end());
    for (const std::string& s : allSections) {
      const Names keys = IniKeyNames(ours_, s);
      // Windows lists no keys for a section name with blanks around it,
      // though it reads its values; we list the keys of the trimmed name.
      if (s == TrimIniBlanks(s)) {
        EXPECT_EQ(keys, windows_.Keys(s)) << context << " keys of [" << s << "]";
      }
      Names allKeys = keyProbes;
      allKeys.insert(allKeys.end(), keys.begin(), keys.end());
      for (const std::string& k : allKeys) {
        EXPECT_EQ(IniReadString(ours_, s, k, "<default>"), windows_.Read(s, k, "<default>"))
            << context << " [" << s << "] " << k;
      }
    }
  }

 private:
  std::string ours_;
  WindowsIni windows_;
};

const char kWithNul[] = "[Alpha]\r\nk=before\0after\r\nx\0y=1\r\n[Be\0ta]\r\nk=2\r\n[gamma]\r\nk=3";

const std::string kSeeds[] = {
    "",
    "[Media player]\r\nExeFileName=C:\\Programs\\Player\\player.exe\r\nVisible=1\r\n0=32\r\n"
    "5=17,70\r\n",
    "top=no section\r\n[Alpha]\r\nk = v \r\n  key 1=  spaced value  \r\nq=\"quoted\"\r\n"
    "s='single'\r\nm=\"mixed'\r\nlone=\"\r\n\r\n[beta]\r\nk=b1\r\n[ALPHA]\r\nk=dup section\r\n"
    "only=in dup\r\n",
    "[Alpha]\nk\nk=after garbage line\nno equals here\n;comment=c\nK=dup key\n"
    "[gamma]\n[beta]\n\n\t [beta] \t\nx=y",
    "garbage\x01\x02\r\n[Alpha]\r\n[unclosed\r\nk=1\r\n[a]b]\r\nk=2\r\n"
    "[Beta]\rk=cr only\r\n",
    std::string(kWithNul, sizeof kWithNul - 1),
};

// Wine's writer drops a "[]" header, so the keys under it join the section
// above once Wine has written the file; ours keeps the header. Files with
// one are compared as read only.
const char* const kReadOnlySeeds[] = {
    "[a]b]\r\nk=2\r\n[]\r\nk=3\r\nx=4\r\n[Beta]\r\nk=5\r\n",
    "[]\nk=1\n[Alpha]\nk=2\n",
};

TEST(IniAgainstWindows, ReadsOfFilesWithAnEmptySectionName) {
  TempDir dir;
  int n = 0;
  for (const char* seed : kReadOnlySeeds) {
    Twins twins(dir, "readonly" + std::to_string(n++), seed);
    twins.ExpectSameReads({"", "Alpha", "Beta", "a]b"}, {"k", "x"}, "empty section name");
  }
}

TEST(IniAgainstWindows, ScriptedEditsOnEverySeed) {
  TempDir dir;
  const Names sectionProbes = {"Alpha", "alpha", "BETA", "gamma", "a]b", "Media player", "MEDIA PLAYER", "missing"};
  const Names keyProbes = {"k", "K", "key 1", "KEY 1",       "q",           "s",       "m",      "lone",
                           "x", "0", "5",     "ExeFileName", "exefilename", "Visible", "missing"};
  int n = 0;
  for (const std::string& seed : kSeeds) {
    const std::string context = "seed " + std::to_string(n);
    Twins twins(dir, "scripted" + std::to_string(n++), seed);
    twins.ExpectSameReads(sectionProbes, keyProbes, context + " as read");
    twins.Write("alpha", "K", "  new value  ");
    twins.Write("Alpha", "key 1", "\"now quoted\"");
    twins.Write("beta", "x", "");
    twins.Write("Media player", "Visible", "0");
    twins.Write("Delta", "0", "17,65");
    twins.ExpectSameReads(sectionProbes, keyProbes, context + " after writes");
    twins.Delete("ALPHA", "k");
    twins.Delete("beta", "missing");
    twins.Delete("missing", "k");
    twins.ExpectSameReads(sectionProbes, keyProbes, context + " after deletes");
    twins.Erase("BETA");
    twins.Erase("Media Player");
    twins.Erase("missing");
    twins.ExpectSameReads(sectionProbes, keyProbes, context + " after erases");
    twins.Write("beta", "k", "back");
    twins.ExpectSameReads(sectionProbes, keyProbes, context + " after rewrite");
  }
}

// Notepad's "Unicode": UTF-16 with a byte-order mark. Text beyond ASCII
// reads through the ANSI functions as the code page has it, on both sides.
TEST(IniAgainstWindows, ScriptedEditsOnUtf16Seeds) {
  TempDir dir;
  const Names sectionProbes = {"Alpha", "alpha", "BETA", "gamma", "Media player", "caf\xE9", "missing"};
  const Names keyProbes = {"k", "K", "key 1", "q", "x", "0", "5", "ExeFileName", "Visible", "missing"};
  std::vector<std::string> seeds(std::begin(kSeeds), std::end(kSeeds));
  // NUL bytes end a UTF-16 line differently; those seeds stay ANSI-only.
  seeds.erase(std::remove_if(seeds.begin(), seeds.end(),
                             [](const std::string& seed) { return seed.find('\0') != std::string::npos; }),
              seeds.end());
  // "café" and "Видео" in UTF-8, which the UTF-16 file holds.
  seeds.push_back("[caf\xC3\xA9]\r\nk=\xD0\x92\xD0\xB8\xD0\xB4\xD0\xB5\xD0\xBE\r\nx=caf\xC3\xA9\r\n");
  int n = 0;
  for (const std::string& seed : seeds) {
    const std::string context = "utf-16 seed " + std::to_string(n);
    const std::string name = "utf16-" + std::to_string(n++);
    Twins twins(dir, name, EncodeFile(FileEncoding::kUtf16Le, seed));
    twins.ExpectSameReads(sectionProbes, keyProbes, context + " as read");
    twins.Write("alpha", "K", "  new value  ");
    twins.Write("beta", "x", "caf\xE9");
    twins.Write("Media player", "Visible", "0");
    twins.Write("caf\xE9", "0", "17,65");
    twins.ExpectSameReads(sectionProbes, keyProbes, context + " after writes");
    twins.Delete("ALPHA", "k");
    twins.Erase("BETA");
    twins.ExpectSameReads(sectionProbes, keyProbes, context + " after deletes and erases");
    const std::string ours = dir.ReadFile(name + "-ours.ini");
    EXPECT_EQ(DecodeFile(ours).Encoding, FileEncoding::kUtf16Le) << context;
    EXPECT_EQ(DecodeFile(dir.ReadFile(name + "-windows.ini")).Encoding, FileEncoding::kUtf16Le) << context;
  }
}

TEST(IniAgainstWindows, RandomEditSequences) {
  TempDir dir;
  const Names sections = {"Alpha", "alpha", "ALPHA", "Beta", "gamma", "Media player"};
  const Names keys = {"k", "K", "key 1", "0", "1", "40", "ExeFileName", "Visible"};
  const Names values = {"v", "  lead", "trail  ", "\"dq\"", "'sq'", "'mixed\"", "a=b", "", "x y", "17,70", "\"", "''"};
  std::mt19937 random(20261216);
  auto pick = [&](const Names& from) { return from[random() % from.size()]; };
  for (int run = 0; run < 12; ++run) {
    const std::string& seed = kSeeds[run % (sizeof kSeeds / sizeof kSeeds[0])];
    Twins twins(dir, "random" + std::to_string(run), seed);
    for (int step = 0; step < 25; ++step) {
      const unsigned op = random() % 10;
      if (op < 6) {
        twins.Write(pick(sections), pick(keys), pick(values));
      } else if (op < 9) {
        twins.Delete(pick(sections), pick(keys));
      } else {
        twins.Erase(pick(sections));
      }
      twins.ExpectSameReads(sections, keys, "run " + std::to_string(run) + " step " + std::to_string(step));
      if (testing::Test::HasFailure()) return;  // one sequence is enough to read
    }
  }
}

// A line with no name before its '=' ends Wine's list of the section's
// keys; ours lists the keys after it too, so such a line is kept out of the
// files compared above.

// Every byte as padding around names and values: what counts as a blank.
TEST(IniAgainstWindows, WhichBytesAreBlanks) {
  TempDir dir;
  for (int b = 1; b < 256; ++b) {
    const char c = static_cast<char>(b);
    if (c == '\n' || c == '=' || c == '[' || c == ';' || c == '"' || c == '\'') continue;
    const std::string pad(1, c);
    const std::string seed = "[s" + pad + "]\r\n" + pad + "k" + pad + "=" + pad + "v" + pad + "\r\nk2=" + pad + "\r\n" +
                             pad + "[t]" + pad + "\r\nk=t\r\n";
    Twins twins(dir, "byte" + std::to_string(b), seed);
    twins.ExpectSameReads({"s", "t", "s" + pad}, {"k", "k2", "k" + pad}, "byte " + std::to_string(b));
  }
}

TEST(IniAgainstWindows, LongValuesAndLongLists) {
  TempDir dir;
  std::string seed = "[s]\r\nlong=" + std::string(3000, 'v') + "\r\nq=\"" + std::string(2100, 'q') + "\"\r\nshort=\"" +
                     std::string(100, 'q') + "\"\r\n";
  for (int i = 0; i < 60; ++i) {
    seed += "[section " + std::to_string(i) + std::string(200, 'n') + "]\r\nk=1\r\n";
  }
  Twins twins(dir, "long", seed);
  twins.ExpectSameReads({"s"}, {"long", "q", "short"}, "long values");
  twins.Write("s", "written", std::string(2047, 'w'));
  twins.ExpectSameReads({"s"}, {"written"}, "long write");
}

// Files our writer made read the same through Windows' own reader.
TEST(IniAgainstWindows, WindowsReadsWhatWeWrite) {
  TempDir dir;
  const std::string path = (dir.Path() / "ours.ini").string();
  IniWriteString(path, "Media player", "ExeFileName", "C:\\Programs\\Player\\player.exe");
  IniWriteString(path, "Media player", "Visible", "1");
  IniWriteString(path, "Media player", "0", "32");
  IniWriteString(path, "Media player", "5", "17,70");
  IniWriteString(path, "Other", "Visible", "0");
  const WindowsIni windows{path};
  EXPECT_EQ(windows.Sections(), (Names{"Media player", "Other"}));
  EXPECT_EQ(windows.Keys("media player"), (Names{"ExeFileName", "Visible", "0", "5"}));
  EXPECT_EQ(windows.Read("Media player", "5", ""), "17,70");
  EXPECT_EQ(dir.ReadFile("ours.ini"),
            "[Media player]\r\nExeFileName=C:\\Programs\\Player\\player.exe\r\nVisible=1\r\n"
            "0=32\r\n5=17,70\r\n[Other]\r\nVisible=0\r\n");
}
}  // namespace
