/*
 * Checks the reader of remote description text: ReadDescriptionText fills a RemoteDescription with
 * RemoteName, ButtonNames and ButtonCount and reports whether the description was complete.
 * LookupButton gives the position of a name, ParseRemoteName takes the name from a line, and
 * ReadDescription loads a file written to a TempDir.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "plugins/lirclink/remote_description.h"
#include "testsupport/temp_dir.h"

namespace {
using Names = std::vector<std::string>;

// Keeps the result next to the description, so names added before a failure can still be checked.
struct Loaded {
  bool ok;
  RemoteDescription description;
};

Loaded Read(const std::string& text) {
  Loaded result;
  result.ok = ReadDescriptionText(text, result.description);
  return result;
}

// A description around the given code lines.
// clang-format off
std::string Remote(const std::string& codeLines, const std::string& name = "living_room") {
  // The remark, the bits line and the extra spaces around the name test the reader's tolerance;
  // only codeLines and the name vary.
  return "# made by hand\n"
         "begin remote\n"
         "  name  " + name + "\n"
         "  bits  16\n"
         "  begin codes\n" + codeLines +
         "  end codes\n"
         "end remote\n";
}
// clang-format on
}  // namespace

TEST(ReadDescription, TypicalRemoteListsCodeLinesInFileOrder) {
  // Leading whitespace and columns after the first are ignored; names keep file order, so KEY_UP
  // is at 1.
  const Loaded loaded =
      Read(Remote("          KEY_VOLUMEUP             0x0001\n"
                  "    KEY_UP 0x0002\n"
                  "    KEY_DOWN 0x0003 0x0004\n"));
  ASSERT_TRUE(loaded.ok);
  EXPECT_EQ(loaded.description.RemoteName, "living_room");
  EXPECT_EQ(loaded.description.ButtonNames, (Names{"KEY_VOLUMEUP", "KEY_UP", "KEY_DOWN"}));
  EXPECT_EQ(loaded.description.ButtonCount, 3);
  EXPECT_EQ(LookupButton(loaded.description, "KEY_UP"), 1);
}

TEST(ReadDescription, CodeLineShapes) {
  struct Case {
    const char* what;
    std::string codeLines;
    Names names;
  };
  // A button name is the first token of a line, cut at a space or tab, and only when something
  // follows it; a token with nothing after it gives an empty name.
  const Case cases[] = {
      {"blank and blank-looking lines add nothing", "\n   \n\t\t\n \t \r\nKEY_OK 0x1\n\n", {"KEY_OK"}},
      {"a remark after # and a space names the button #", "# remark here\n", {"#"}},
      {"#volume has no space: an empty name", "#volume\n", {""}},
      {"tabs separate as spaces do", "\tKEY_MUTE\t0x0005\n\tKEY_OK\t\t0x0006 # ok\n", {"KEY_MUTE", "KEY_OK"}},
      {"a tab before a space", "KEY_A\t 0x1\nKEY_B \t0x2\n", {"KEY_A", "KEY_B"}},
      {"a lone name without a code is an empty name", "   KEY_POWER\n", {""}},
      {"repeated names are all kept", "KEY_A 1\nKEY_B 2\nKEY_A 3\n", {"KEY_A", "KEY_B", "KEY_A"}},
      {"CR LF line ends", "KEY_A 1\r\nKEY_B 2\r\n", {"KEY_A", "KEY_B"}},
      {"a 300-character name keeps 255", std::string(300, 'n') + " 0x1\n", {std::string(255, 'n')}},
  };
  for (const Case& c : cases) {
    const Loaded loaded = Read(Remote(c.codeLines));
    EXPECT_TRUE(loaded.ok) << c.what;
    EXPECT_EQ(loaded.description.ButtonNames, c.names) << c.what;
    EXPECT_EQ(loaded.description.ButtonCount, static_cast<int32_t>(c.names.size())) << c.what;
  }
}

TEST(ReadDescription, LookupFindsTheFirstExactMatch) {
  // KEY_A is listed at 0 and at 3, "#volume" adds an empty name at 1, and the 300-character name
  // is stored cut to 255 at 4.
  const Loaded loaded = Read(Remote("KEY_A 1\n#volume\nKEY_B 2\nKEY_A 3\n" + std::string(300, 'n') + " 4\n"));
  ASSERT_TRUE(loaded.ok);
  EXPECT_EQ(LookupButton(loaded.description, "KEY_A"), 0);
  EXPECT_EQ(LookupButton(loaded.description, "KEY_B"), 2);
  EXPECT_EQ(LookupButton(loaded.description, ""), 1);
  EXPECT_EQ(LookupButton(loaded.description, "key_a"), -1);
  EXPECT_EQ(LookupButton(loaded.description, "KEY_A "), -1);
  // The lookup key is not shortened, so the full 300-character name misses the stored
  // 255-character one.
  EXPECT_EQ(LookupButton(loaded.description, std::string(300, 'n')), -1);
  EXPECT_EQ(LookupButton(loaded.description, std::string(255, 'n')), 4);
}

TEST(ReadDescription, EmptyNameMatchesNothingWithoutAnEmptyEntry) {
  const Loaded loaded = Read(Remote("KEY_A 1\n"));
  // Without an empty entry, the empty name gives -1 like any other unknown name.
  EXPECT_EQ(LookupButton(loaded.description, ""), -1);
}

TEST(ReadDescription, MarkersAreFoundAnywhereInALine) {
  // The markers are found inside "#begin remote" and "#end remote", so this block is read as a
  // remote.
  const Loaded loaded = Read(
      "#begin remote\n"
      "  # the name comes next\n"
      "  name other\n"
      "  begin codes\n"
      "    KEY_1 0x1\n"
      "  end codes\n"
      "#end remote\n");
  ASSERT_TRUE(loaded.ok);
  // The first line holding "name" is the remark, not the name line.
  EXPECT_EQ(loaded.description.RemoteName, "the name comes next");
  EXPECT_EQ(loaded.description.ButtonNames, (Names{"KEY_1"}));
}

TEST(ReadDescription, OnlyTheFirstRemoteBlockIsRead) {
  // The second remote's name and buttons are ignored.
  const Loaded loaded = Read(Remote("KEY_FIRST 1\n", "first") + "\n" + Remote("KEY_SECOND 1\n", "second"));
  ASSERT_TRUE(loaded.ok);
  EXPECT_EQ(loaded.description.RemoteName, "first");
  EXPECT_EQ(loaded.description.ButtonNames, (Names{"KEY_FIRST"}));
}

TEST(ReadDescription, IncompleteDescriptionsAreNotLoaded) {
  struct Case {
    const char* what;
    std::string text;
    Names names;
  };
  // A raw_codes block adds no names; without "end codes", the line "end remote" is read as a code
  // line named "end".
  const Case cases[] = {
      {"empty file", "", {}},
      {"no begin remote", "name x\nbegin codes\nKEY_A 1\nend codes\nend remote\n", {}},
      {"raw codes only",
       "begin remote\n name tv\n begin raw_codes\n name KEY_A\n 100 200\n end raw_codes\nend remote\n",
       {}},
      {"missing end codes",
       "begin remote\n name tv\n begin codes\n KEY_A 1\n KEY_B 2\nend remote\n",
       {"KEY_A", "KEY_B", "end"}},
      {"missing end remote", "begin remote\n name tv\n begin codes\n KEY_A 1\n end codes\n", {"KEY_A"}},
  };
  for (const Case& c : cases) {
    const Loaded loaded = Read(c.text);
    EXPECT_FALSE(loaded.ok) << c.what;
    // What was added before the end stays; the plug-in reports it as empty.
    EXPECT_EQ(loaded.description.ButtonNames, c.names) << c.what;
  }
}

TEST(ParseRemoteName, Table) {
  struct Case {
    std::string line;
    const char* name;
  };
  // The name is the rest of the line after the first token, trimmed; if nothing follows, the token
  // itself is the name.
  const Case cases[] = {
      {"  name   living_room  ", "living_room"},
      {"name two words", "two words"},
      {"name", "name"},
      {"name  ", "name"},
      {"\tname\tx\r", "x"},
      {"name\t\tliving room", "living room"},
  };
  for (const Case& c : cases) EXPECT_EQ(ParseRemoteName(c.line), c.name) << c.line;
}

TEST(ReadDescriptionFile, ReadsARealFileAndRefusesWhatIsNoFile) {
  TempDir dir;
  const std::string file =
      dir.WriteFile("remote.conf",
                    "begin remote\r\n  name tv\r\n  begin codes\r\n    KEY_A 1\r\n  end codes\r\nend remote")
          .string();
  RemoteDescription description;
  EXPECT_TRUE(ReadDescription(file, description));
  EXPECT_EQ(description.RemoteName, "tv");
  EXPECT_EQ(description.ButtonNames, (Names{"KEY_A"}));

  // An empty path, a directory and a missing file each fail and leave RemoteName empty.
  for (const std::string& path : {std::string(), dir.Path().string(), (dir.Path() / "missing.conf").string()}) {
    RemoteDescription nothing;
    EXPECT_FALSE(ReadDescription(path, nothing)) << path;
    EXPECT_TRUE(nothing.RemoteName.empty()) << path;
  }
}
