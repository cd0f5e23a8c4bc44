/*
 * Checks the colour lists from colour_table.h. The list built with {true, false} must hold every
 * entry of the {false, true} list plus "None" and "Default" at its end. Known values must be found
 * under the plain name in one list and the "cl"-prefixed name in the other. No value may be listed
 * twice. The slider's position must give the expected poll interval.
 */
#include "host/forms/colour_table.h"

#include <gtest/gtest.h>

TEST(ColourTable, TheBoxesListWhatTheyShouldUnderTheirNames) {
  const auto background = ColourBoxColours({true, false});
  const auto active = ColourBoxColours({false, true});
  // The same colours, but for "None" and "Default", and the prefix.
  ASSERT_EQ(background.size(), active.size() + 2);
  struct Case {
    const char* plain;
    const char* prefixed;
    int32_t value;
  };
  const Case cases[] = {
      {"Navy", "clNavy", 0x800000},
      {"Cream", "clCream", 0xF0FBFF},
      {"SkyBlue", "clSkyBlue", 0xF0CAA6},
      {"InfoBk", "clInfoBk", -2147483624},     // the tooltip colour
      {"BtnFace", "clBtnFace", -2147483633},   // the button face, system colour 15
      {"MenuBar", "clMenuBar", -2147483618},
  };
  for (const Case& c : cases) {
    const int inBackground = FindColour(background, c.value);
    const int inActive = FindColour(active, c.value);
    ASSERT_GE(inBackground, 0) << c.plain;
    ASSERT_GE(inActive, 0) << c.prefixed;
    EXPECT_EQ(background[static_cast<size_t>(inBackground)].Name, c.plain);
    EXPECT_EQ(active[static_cast<size_t>(inActive)].Name, c.prefixed);
  }
  EXPECT_EQ(background.back().Name, "Default");
  EXPECT_EQ(background[background.size() - 2].Name, "None");
  EXPECT_EQ(FindColour(active, 0x1FFFFFFF), -1) << "no None in the active box";
  EXPECT_EQ(FindColour(active, 0x123456), -1) << "a colour of no name is the custom one";
  // Every listed value is listed once, so a stored value selects one entry.
  for (size_t i = 0; i < background.size(); ++i) {
    // If a value appeared twice, FindColour would give one index for both entries, so one of them
    // would fail here.
    EXPECT_EQ(FindColour(background, background[i].Value), static_cast<int>(i)) << background[i].Name;
  }
}

TEST(ColourTable, TheSliderPositionGivesThePollInterval) {
  // From 0 to 100 the interval goes from 200 to 100, and 70 gives 130. Positions outside that
  // range are held at the ends: -5 gives 200 and 250 gives 100.
  const std::pair<int32_t, int32_t> cases[] = {{0, 200}, {70, 130}, {100, 100}, {-5, 200}, {250, 100}};
  for (const auto& [position, interval] : cases) EXPECT_EQ(PollIntervalForSpeed(position), interval) << position;
}
