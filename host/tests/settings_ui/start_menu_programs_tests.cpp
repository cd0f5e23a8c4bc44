// Which of the Start menu's shortcuts are offered for the menu, in what
// order and under which names.
#include <gtest/gtest.h>

#include "host/settings_ui/start_menu_programs.h"

namespace {
using Names = std::vector<std::string>;

// ProgramsToOffer's result split into two parallel vectors, so that names[i] goes with targets[i]
// and each case checks the whole list with one EXPECT_EQ.
struct Offered {
  Names names;
  Names targets;
};

// Runs ProgramsToOffer with no existing entries and a fixed own path unless these are given, and
// copies each offered Name and Target in the order returned.
Offered Offer(const std::vector<StartMenuProgram>& shortcuts, const Names& existing = {},
              const std::string& own = "C:\\Kestrum\\Kestrum.exe") {
  Offered offered;
  for (const StartMenuProgram& program : ProgramsToOffer(shortcuts, existing, own)) {
    offered.names.push_back(program.Name);
    offered.targets.push_back(program.Target);
  }
  return offered;
}

TEST(StartMenuPrograms, OnlyProgramsOnePerTargetSortedByName) {
  struct Case {
    const char* what;
    std::vector<StartMenuProgram> shortcuts;
    Names names;
    Names targets;
  };
  // For example, in the "one line per target" case the three targets differ only in letter case,
  // so only one line is kept; it is "Player", which sorts before "player (all users)" and "Zed
  // player". In the numbered case, the three names are equal apart from case: "SETUP" keeps the
  // bare name, and the other two get "(2)" and "(3)". A blank name falls back to the target's file
  // name without its extension ("Nameless").
  const Case cases[] = {
      {"sorted by name, letter case aside",
       {{"viewer", "C:\\v.exe"}, {"Player", "C:\\p.exe"}, {"Radio", "C:\\r.exe"}},
       {"Player", "Radio", "viewer"},
       {"C:\\p.exe", "C:\\r.exe", "C:\\v.exe"}},
      {"documents, folders, links to nothing and uninstallers are no programs",
       {{"Read me", "C:\\App\\readme.txt"},
        {"Help", "C:\\App\\help.chm"},
        {"Folder", "C:\\App"},
        {"Web", ""},
        {"Just the extension", "C:\\App\\.exe"},
        {"Uninstall App", "C:\\App\\unins000.exe"},
        {"Remove App", "C:\\App\\UNINSTALL.EXE"},
        {"App", "C:\\App\\App.EXE"}},
       {"App"},
       {"C:\\App\\App.EXE"}},
      {"Kestrum itself is left out, in any case",
       {{"Kestrum", "c:\\kestrum\\KESTRUM.exe"}, {"Player", "C:\\p.exe"}},
       {"Player"},
       {"C:\\p.exe"}},
      {"one line per target: the first name in order wins",
       {{"Zed player", "C:\\P.EXE"}, {"Player", "C:\\p.exe"}, {"player (all users)", "c:\\p.exe"}},
       {"Player"},
       {"C:\\p.exe"}},
      {"two programs of one name: the second is numbered",
       {{"Setup", "C:\\b\\setup.exe"}, {"Setup", "C:\\a\\setup.exe"}, {"SETUP", "C:\\c\\setup.exe"}},
       {"SETUP", "Setup (2)", "Setup (3)"},
       {"C:\\c\\setup.exe", "C:\\b\\setup.exe", "C:\\a\\setup.exe"}},
      {"names made storable: blanks dropped, brackets round, controls blank",
       {{"  Game [x86]  ", "C:\\g.exe"}, {"Tab\there", "C:\\t.exe"}, {"   ", "C:\\Tools\\Nameless.exe"}},
       {"Game (x86)", "Nameless", "Tab here"},
       {"C:\\g.exe", "C:\\Tools\\Nameless.exe", "C:\\t.exe"}},
  };
  // c.what labels each failure with its case.
  for (const Case& c : cases) {
    const Offered offered = Offer(c.shortcuts);
    EXPECT_EQ(offered.names, c.names) << c.what;
    EXPECT_EQ(offered.targets, c.targets) << c.what;
  }
}

TEST(StartMenuPrograms, NamesAreUniqueAgainstTheEntriesAsTheMenuFileComparesThem) {
  // The existing names are compared without regard to case, as the menu file compares them.
  const Names existing = {"Player", "radio", "Radio (2)"};
  const Offered offered =
      Offer({{"PLAYER", "C:\\p.exe"}, {"Radio", "C:\\r.exe"}, {"Viewer", "C:\\v.exe"}, {"player (2)", "C:\\q.exe"}});
  // With no existing entries, "PLAYER" and "player (2)" do not collide, so no name is numbered.
  EXPECT_EQ(offered.names, (Names{"PLAYER", "player (2)", "Radio", "Viewer"})) << "nothing existing yet";
  const std::vector<StartMenuProgram> shortcuts = {
      {"PLAYER", "C:\\p.exe"}, {" Radio ", "C:\\r.exe"}, {"Viewer", "C:\\v.exe"}, {"player (2)", "C:\\q.exe"}};
  // Traced: "PLAYER" collides with "Player" and becomes "PLAYER (2)", which takes the name of
  // "player (2)", so that one becomes "player (2) (2)". " Radio " is trimmed and collides with
  // both "radio" and "Radio (2)", so it becomes "Radio (3)".
  EXPECT_EQ(Offer(shortcuts, existing).names, (Names{"PLAYER (2)", "player (2) (2)", "Radio (3)", "Viewer"}));
}

TEST(StartMenuPrograms, TheCallersOrderDecidesAndIconsPassThrough) {
  // Sorts descending, so "B" comes before "A". The empty own path leaves nothing out as Kestrum
  // itself.
  const auto reversed = [](const std::string& a, const std::string& b) { return a > b; };
  const auto offered = ProgramsToOffer({{"A", "C:\\a.exe", 7}, {"B", "C:\\b.exe", 9}}, {}, "", reversed);
  ASSERT_EQ(offered.size(), 2u);
  EXPECT_EQ(offered[0].Name, "B");
  EXPECT_EQ(offered[0].Icon, 9);
  // Each Icon stays with its own program after sorting.
  EXPECT_EQ(offered[1].Icon, 7);
}

TEST(StartMenuPrograms, StorableEntryNames) {
  // Outer blanks are trimmed and square brackets become round ones.
  EXPECT_EQ(StorableEntryName(" [a] "), "(a)");
  // CR and LF become blanks, which are then trimmed, so nothing is left; inside a name, each of
  // the two becomes a blank of its own.
  EXPECT_EQ(StorableEntryName("\r\n"), "");
  EXPECT_EQ(StorableEntryName("Two\r\nlines"), "Two  lines");
}

}  // namespace
