#include "host/entry_names.h"

#include <gtest/gtest.h>

TEST(EntryNames, ARenameIsRefusedOnlyForTheNameOfAnotherEntry) {
  const std::vector<std::string> entries{"Player", "Viewer", "Radio"};
  struct Case {
    const char* from;
    const char* to;
    bool another;
  };
  const Case cases[] = {
      {"Player", "Viewer", true},   // another entry
      {"Player", "VIEWER", true},   // in another case too
      {"Player", "player", false},  // its own name in another case
      {"Player", "Player", false},  // unchanged
      {"Player", "Games", false},   // a new name
      {"Player", " Radio ", true},  // the file drops the blanks around a name
      {" Player", "player ", false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(IsNameOfAnotherEntry(entries, c.from, c.to), c.another) << c.from << " -> " << c.to;
  }
}
