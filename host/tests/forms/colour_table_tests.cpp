#include "host/forms/colour_table.h"

#include <gtest/gtest.h>

#include <cctype>

TEST(ColourTable, TheBoxesListWhatTheyShouldUnderTheirNamesInPlainWords) {
  const auto background = ColourBoxColours({true});
  const auto active = ColourBoxColours({false});
  // The same colours, but for "None" and "Default".
  ASSERT_EQ(background.size(), active.size() + 2);
  struct Case {
    const char* key;    // what the language files name it by
    const char* plain;  // what the lists show in English
    int32_t value;      // what is stored, as before
  };
  const Case cases[] = {
      {"Navy", "Navy", 0x800000},
      {"Cream", "Cream", 0xF0FBFF},
      {"SkyBlue", "Sky blue", 0xF0CAA6},
      {"Gray", "Grey", 0x808080},
      {"InfoBk", "Tooltip background", -2147483624},  // the tooltip colour
      {"BtnFace", "Button face", -2147483633},        // the button face, system colour 15
      {"3DDkShadow", "3D dark shadow", -2147483627},
      {"MenuBar", "Menu bar", -2147483618},
  };
  for (const Case& c : cases) {
    const int inBackground = FindColour(background, c.value);
    const int inActive = FindColour(active, c.value);
    ASSERT_GE(inBackground, 0) << c.key;
    ASSERT_GE(inActive, 0) << c.key;
    EXPECT_EQ(background[static_cast<size_t>(inBackground)].Name, c.key);
    EXPECT_EQ(active[static_cast<size_t>(inActive)].Name, c.key);
    EXPECT_EQ(PlainColourName(c.key), c.plain);
  }
  EXPECT_EQ(background.back().Name, "Default");
  EXPECT_EQ(background[background.size() - 2].Name, "None");
  EXPECT_EQ(FindColour(active, 0x1FFFFFFF), -1) << "no None in the active box";
  EXPECT_EQ(FindColour(active, 0x123456), -1) << "a colour of no name is the custom one";
  // Every listed value is listed once, so a stored value selects one entry.
  for (size_t i = 0; i < background.size(); ++i) {
    EXPECT_EQ(FindColour(background, background[i].Value), static_cast<int>(i)) << background[i].Name;
  }
  // Every key has words of its own: no name is shown run together as a key.
  const std::vector<std::string> keys = ColourNameKeys();
  ASSERT_EQ(keys.size(), background.size() + 1);
  EXPECT_EQ(keys.front(), "Custom");
  EXPECT_EQ(PlainColourName("Custom"), "Custom...");
  for (const std::string& key : keys) {
    const std::string plain = PlainColourName(key);
    for (size_t i = 1; i < plain.size(); ++i) {
      EXPECT_FALSE(std::islower(static_cast<unsigned char>(plain[i - 1])) &&
                   std::isupper(static_cast<unsigned char>(plain[i])))
          << key << ": " << plain;
    }
  }
}
