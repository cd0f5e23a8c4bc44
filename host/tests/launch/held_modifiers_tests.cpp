/*
 * Tests WithHeldModifiersLifted, which takes the events KeyEventsFor makes from a list together
 * with the virtual keys already down. Before those events it releases each held modifier the list
 * does not press, and after them it presses it again. Replay builds that chain from a list string,
 * and Written flattens the result for comparison.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/launch/held_modifiers.h"
#include "host/launch/key_tables.h"

namespace {

std::string Written(const std::vector<KeyEvent>& events) {
  std::string text;
  for (const KeyEvent& event : events) {
    if (!text.empty()) text += ", ";
    text += std::to_string(event.VirtualKey) + (event.Up ? " up" : " down");
  }
  return text;
}

std::string Replay(const std::string& keyList, const std::vector<uint8_t>& down) {
  KeyTable table;
  table.LoadKeyList(keyList);
  return Written(WithHeldModifiersLifted(KeyEventsFor(table), down));
}

}  // namespace

// 160/161 left/right Shift, 162/163 Ctrl, 164/165 Alt, 91/92 Windows;
// 232 is the unassigned key tapped so that a lone Alt or Windows key does
// nothing.
TEST(HeldModifiers, ModifiersTheListDoesNotHoldGoUpBeforeItAndDownAfter) {
  // A list's generic Shift (16) covers a held left Shift, which is not lifted but is pressed again
  // once the list releases Shift; a list's left Shift (160) leaves a held right Shift down with
  // nothing sent for it. A held Windows key that the list also presses is pressed again after the
  // list and then masked with 232.
  struct Case {
    const char* why;
    std::string keyList;
    // Held keys in the order they went down; restoring follows that same order, not the reverse,
    // as the 162, 161 case shows.
    std::vector<uint8_t> down;
    std::string events;
  };
  // clang-format off
  const Case cases[] = {
      {"nothing held: the list alone", "17,67", {}, "17 down, 67 down, 67 up, 17 up"},
      {"the remote's Shift (its * is Shift+8) under a plain key", "39", {160},
       "160 up, 39 down, 39 up, 160 down"},
      {"two held, both lifted and both restored in the order they went down", "13", {162, 161},
       "162 up, 161 up, 13 down, 13 up, 162 down, 161 down"},
      {"the list holds Shift as such: the held left Shift stays, and is down again after the list lets it go",
       "16,56", {160}, "16 down, 56 down, 56 up, 16 up, 160 down"},
      {"the list holds left Shift: a held right Shift is Shift all the same and stays down throughout", "160,65",
       {161}, "160 down, 65 down, 65 up, 160 up"},
      {"Ctrl held, the list is Shift+Tab: Ctrl goes, Shift is the list's", "16,9", {163},
       "163 up, 16 down, 9 down, 9 up, 16 up, 163 down"},
      {"a held Alt is masked before it goes up, and after it is back", "32", {164},
       "232 down, 232 up, 164 up, 32 down, 32 up, 164 down, 232 down, 232 up"},
      {"the Media Center green button (Win+Alt+Enter) held under a list of Ctrl+P", "17,80", {91, 164},
       "232 down, 232 up, 91 up, 164 up, 17 down, 80 down, 80 up, 17 up, 91 down, 164 down, 232 down, 232 up"},
      {"Win held under Win+D: nothing lifted, Win is back after the list", "91,68", {91},
       "91 down, 68 down, 68 up, 91 up, 91 down, 232 down, 232 up"},
      {"a key down that is no modifier is left alone", "65", {20, 65}, "65 down, 65 up"},
      {"the same modifier named twice counts once", "65", {160, 160}, "160 up, 65 down, 65 up, 160 down"},
      {"an empty list sends nothing, whatever is held", "", {160}, ""},
  };
  // clang-format on
  for (const Case& c : cases) EXPECT_EQ(Replay(c.keyList, c.down), c.events) << c.why;
}
