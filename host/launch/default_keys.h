#pragma once
// The keys a new menu entry starts with: a remote button whose name says
// what it is (an arrow, OK, Back, a digit, a media button) sends the key a
// keyboard has for it. One table for every receiver: the HID remote's
// "Volume up", lircd's "KEY_VOLUMEUP" and a phone's "volume-up" all read as
// the same name.
#include <string>
#include <string_view>
#include <vector>

// A button name in the form the table and other receivers' names compare
// in: lower case, a "KEY_" or "BTN_" prefix and "NUMERIC" before a digit
// dropped, only letters and digits kept ("Play/Pause" reads "playpause").
std::string ComparableButtonName(std::string_view name);

// The key list (decimal virtual-key codes, modifiers first) for a button of
// this name, or "" when its name says nothing a key could do.
std::string DefaultKeyList(std::string_view buttonName);

// One list per button, by button index, for a receiver's buttons.
std::vector<std::string> DefaultKeyLists(const std::vector<std::string>& buttonNames);
