/*
 * Each case gives an entry name, a window title and a file path; the result is the first of these
 * that is not blank once trimmed, and of the path only the part after the last slash of either
 * kind counts, so a trailing slash yields an empty name.
 */
#include <gtest/gtest.h>

#include "host/menu/unanswering_name.h"

TEST(UnansweringProgramName, TheEntryThenTheTitleThenTheFileName) {
  struct Case {
    const char* entry;
    const char* title;
    const char* file;
    const char* name;
  };
  const Case cases[] = {
      {"Player", "Untitled - Player", "C:\\Apps\\player.exe", "Player"},
      {"", "Untitled - Player", "C:\\Apps\\player.exe", "Untitled - Player"},
      {"  ", " \t", "C:\\Apps\\player.exe", "player.exe"},  // blanks are no name
      {"", "", "C:/Apps/player.exe", "player.exe"},
      {"", "", "player.exe", "player.exe"},
      {"", " Player ", "", "Player"},
      {"", "", "", ""},
      {"", "", "C:\\Apps\\", ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(UnansweringProgramName(c.entry, c.title, c.file), c.name) << c.entry << "|" << c.title << "|" << c.file;
  }
}
