// The INI document: how a file reads, and what an edit leaves of it.
#include <gtest/gtest.h>

#include "config/ini_document.h"

namespace {
using Names = std::vector<std::string>;

TEST(IniDocument, ReadsValuesTable) {
  const char raw[] =
      "top=before any section\r\n"
      "[Media player]\r\n"
      "ExeFileName = C:\\Programs\\Player\\player.exe  \r\n"
      "  Visible=1\r\n"
      "dq=\"quoted value\"\r\n"
      "sq='single'\r\n"
      "mixed=\"not matching'\r\n"
      "lone=\"\r\n"
      "empty=\r\n"
      "inner=a \"b\" c\r\n"
      "garbage line without equals\r\n"
      "Hidden\r\n"
      "Hidden=shadowed by the line above\r\n"
      "dup=first\r\n"
      "dup=second\r\n"
      "eq=a=b\r\n"
      "nul=x\0y\r\n"
      "\t[other]\t\r\n"
      "k=v\r\n"
      "[media PLAYER]\r\n"
      "only=in the duplicate\r\n"
      "[last]\r\n"
      "noend=at end";
  // The explicit length keeps the NUL inside "nul=x\0y" and the lines after it, which a C-string
  // constructor would drop. Minus one leaves out the array's own terminator.
  const IniDocument doc = IniDocument::Parse(std::string(raw, sizeof raw - 1));

  struct Case {
    const char* section;
    const char* key;
    // nullopt means no value at all, unlike the empty value of "empty". Quotes come off only as a
    // matching pair around the value, so "mixed" and "lone" keep theirs.
    std::optional<std::string> value;
  };
  // clang-format off
  const Case cases[] = {
      {"Media player", "ExeFileName", "C:\\Programs\\Player\\player.exe"},
      {"MEDIA PLAYER", "exefilename", "C:\\Programs\\Player\\player.exe"},
      {"  Media player ", " Visible\t", "1"},
      {"Media player", "dq", "quoted value"},
      {"Media player", "sq", "single"},
      {"Media player", "mixed", "\"not matching'"},
      {"Media player", "lone", "\""},
      {"Media player", "empty", ""},
      {"Media player", "inner", "a \"b\" c"},
      {"Media player", "Hidden", std::nullopt},
      {"Media player", "garbage line without equals", std::nullopt},
      {"Media player", "dup", "first"},
      {"Media player", "eq", "a=b"},
      {"Media player", "only", std::nullopt},
      {"other", "k", "v"},
      {"last", "noend", "at end"},
      {"Media player", "missing", std::nullopt},
      {"missing", "k", std::nullopt},
      {"", "top", std::nullopt},
      {"Media player", "", std::nullopt},
  };
  // clang-format on
  for (const Case& c : cases) {
    // Reads stop at the first match. The bare "Hidden" line hides the later "Hidden=" line, and
    // "dup" gives "first". Only the first section named "media player" is searched, so "only" is
    // missing, and "top" sits under no section.
    EXPECT_EQ(doc.Value(c.section, c.key), c.value) << c.section << "/" << c.key;
  }
  EXPECT_EQ(doc.ValueOr("missing", "k", "the default"), "the default");
  // The value stops at the embedded NUL, so "x\0y" reads as "x"; the key is still listed below.
  EXPECT_EQ(doc.Value("Media player", "nul"), "x");

  // Duplicate sections stay separate entries, in file order and with their own spelling, and
  // "\t[other]\t" loses its tabs.
  EXPECT_EQ(doc.SectionNames(), (Names{"Media player", "other", "media PLAYER", "last"}));
  // Keys come from the first matching section in file order, with both "dup" lines included; lines
  // without '=' are left out.
  EXPECT_EQ(doc.KeyNames("media player"), (Names{"ExeFileName", "Visible", "dq", "sq", "mixed", "lone", "empty",
                                                 "inner", "Hidden", "dup", "dup", "eq", "nul"}));
}

TEST(IniDocument, OddLinesAndHeaders) {
  const IniDocument doc = IniDocument::Parse("[a]b]\nk=1\n[no close\nx=2\n[]\ny=3\n;comment=4\n=5\n[ spaced ]\nz=6\n");
  // A header ends at its last ']', so "[a]b]" names "a]b". "[no close" has no '=' and is neither
  // header nor key. "[]" is not listed, yet it still ends "a]b" and keeps "y" out of it.
  EXPECT_EQ(doc.SectionNames(), (Names{"a]b", "spaced"}));
  EXPECT_EQ(doc.KeyNames("a]b"), (Names{"k", "x"}));
  EXPECT_EQ(doc.Value("a]b", "[no close"), std::nullopt);
  EXPECT_EQ(doc.Value("a]b", "x"), "2");
  EXPECT_EQ(doc.Value(" SPACED\t", "z"), "6");
  EXPECT_EQ(doc.Value("[]", "y"), std::nullopt);
  // A line starting with ';' is a comment even when it holds '='.
  EXPECT_EQ(doc.Value("a]b", ";comment"), std::nullopt);
}

TEST(IniDocument, ValueAndListLimits) {
  const std::string longValue(3000, 'v');
  const std::string quoted = "\"" + std::string(2100, 'q') + "\"";
  const IniDocument doc = IniDocument::Parse("[s]\nlong=" + longValue + "\nquoted=" + quoted + "\n");
  EXPECT_EQ(doc.Value("s", "long"), std::string(2047, 'v'));
  // Quotes come off before the cut: 2102 characters read back as 2047 'q', not as a quote followed
  // by 2046 'q'.
  EXPECT_EQ(doc.Value("s", "quoted"), std::string(2047, 'q'));

  // 100 names of 199 characters take 100 * 200 bytes: only those fitting
  // whole in 16384 bytes with the list's final terminator are listed.
  std::string many;
  for (int i = 0; i < 100; ++i) {
    // Numbers 100 to 199 plus 196 'n' make each name distinct and 199 characters long, which is
    // 200 bytes with its NUL.
    const std::string name = std::to_string(100 + i) + std::string(196, 'n');
    many += "[" + name + "]\n" + name + "=1\n";
  }
  const IniDocument big = IniDocument::Parse(many);
  const Names sections = big.SectionNames();
  ASSERT_EQ(sections.size(), 81u);  // 81 * 200 + 1 <= 16384 < 82 * 200 + 1
  // The list is cut in file order, so the last name kept is the 81st, from i = 80.
  EXPECT_EQ(sections.back(), "180" + std::string(196, 'n'));

  std::string keys = "[s]\n";
  for (int i = 0; i < 3000; ++i) keys += "key" + std::to_string(1000 + i) + "=1\n";  // 8 bytes each
  // A 2048th key would need 2048 * 8 + 1 = 16385 bytes, one byte over.
  EXPECT_EQ(IniDocument::Parse(keys).KeyNames("s").size(), 2047u);                   // 2047 * 8 + 1 <= 16384
}

TEST(IniDocument, EditsKeepUntouchedLinesByteForByte) {
  const std::string original =
      "\xEF\xBB\xBF; a comment\r\n"
      "garbage\x01line\r\n"
      "[one]\r\n"
      "a = 1\r\n"
      "b=2\n"
      "\r\n"
      "[two]\n"
      "c=3";
  IniDocument doc = IniDocument::Parse(original);
  EXPECT_EQ(doc.Serialize(), original);

  EXPECT_TRUE(doc.Set("ONE", "A", "  10"));  // replaced in place, leading blanks dropped
  EXPECT_TRUE(doc.Set("one", "new", "x"));   // after the section's last key, before the blank
  EXPECT_TRUE(doc.Set("two", "d", "4"));     // the file had no final line end
  EXPECT_TRUE(doc.Set("three", "e", "5"));   // a new section at the end
  EXPECT_FALSE(doc.Set("one", "b", "2"));    // same value: no change
  // Written lines end in CRLF whatever their neighbours use. The key keeps the file's spelling "a"
  // rather than "A", and "c=3" gains a CRLF so that "d=4" starts a line of its own.
  EXPECT_EQ(doc.Serialize(),
            "\xEF\xBB\xBF; a comment\r\n"
            "garbage\x01line\r\n"
            "[one]\r\n"
            "a=10\r\n"
            "b=2\n"
            "new=x\r\n"
            "\r\n"
            "[two]\n"
            "c=3\r\n"
            "d=4\r\n"
            "[three]\r\n"
            "e=5\r\n");

  EXPECT_TRUE(doc.DeleteKey("one", "B"));
  EXPECT_FALSE(doc.DeleteKey("one", "b"));
  // Erasing removes a header and its lines up to the next header; the blank line before "[two]"
  // counts as part of "[one]" and stays.
  EXPECT_TRUE(doc.EraseSection("TWO"));
  EXPECT_FALSE(doc.EraseSection("two"));
  EXPECT_EQ(doc.Serialize(),
            "\xEF\xBB\xBF; a comment\r\n"
            "garbage\x01line\r\n"
            "[one]\r\n"
            "a=10\r\n"
            "new=x\r\n"
            "\r\n"
            "[three]\r\n"
            "e=5\r\n");
}

TEST(IniDocument, SectionExistsOnlyWhileItHoldsAKey) {
  IniDocument doc = IniDocument::Parse("[empty]\n; only a comment\n[full]\nk=v\n");
  EXPECT_FALSE(doc.HasSection("empty"));
  EXPECT_TRUE(doc.HasSection("FULL"));
  doc.DeleteKey("full", "k");
  // With its last key gone the section no longer exists for HasSection, but SectionNames still
  // lists both headers.
  EXPECT_FALSE(doc.HasSection("full"));
  EXPECT_EQ(doc.SectionNames(), (Names{"empty", "full"}));
}

TEST(IniDocument, EditsOnDuplicatesAndGarbage) {
  IniDocument doc = IniDocument::Parse("[s]\nHidden\nHidden=old\n[t]\nk=1\n[S]\nk=2\n");
  // A key line without '=' takes the value, as the profile functions do.
  EXPECT_TRUE(doc.Set("s", "hidden", "new"));
  EXPECT_EQ(doc.Value("s", "Hidden"), "new");
  // Writes go to the first of duplicate sections; a delete looks further.
  EXPECT_TRUE(doc.Set("S", "k", "3"));
  // The bare line became "Hidden=new" and "Hidden=old" was left as it was. "k=3" went after the
  // last line of the first "[s]", leaving "[S]" and its "k=2" alone.
  EXPECT_EQ(doc.Serialize(), "[s]\nHidden=new\nHidden=old\nk=3\r\n[t]\nk=1\n[S]\nk=2\n");
  EXPECT_TRUE(doc.DeleteKey("s", "k"));
  // The first delete took "k=3" from "[s]"; with no match left there, the second found "k=2" in
  // "[S]".
  EXPECT_TRUE(doc.DeleteKey("s", "k"));
  EXPECT_EQ(doc.Serialize(), "[s]\nHidden=new\nHidden=old\n[t]\nk=1\n[S]\n");
}

// Set returns false and leaves the document unchanged in each of these cases. The section name is
// empty, blank, or holds ']' or a line break. The key is empty, holds '=' or CR, or starts with
// '[' or ';'. The value holds a line break or NUL.
TEST(IniDocument, RefusesWhatCouldNotBeReadBack) {
  struct Case {
    const char* section;
    const char* key;
    std::string value;
  };
  // clang-format off
  const Case cases[] = {
      {"", "k", "v"},      {"  ", "k", "v"},     {"a]b", "k", "v"},  {"a\nb", "k", "v"},
      {"s", "", "v"},      {"s", "a=b", "v"},    {"s", "[k]", "v"},  {"s", ";k", "v"},
      {"s", "k\r", "v"},   {"s", "k", "a\r\nb=c"}, {"s", "k", std::string("a\0b", 3)},
  };
  // clang-format on
  for (const Case& c : cases) {
    IniDocument doc = IniDocument::Parse("[s]\nk=old\n");
    EXPECT_FALSE(doc.Set(c.section, c.key, c.value)) << c.section << "/" << c.key;
    EXPECT_EQ(doc.Serialize(), "[s]\nk=old\n");
  }
}
}  // namespace
