#pragma once
// A replay while the user (or the remote) holds a modifier. SendInput does
// not reset the keyboard's state: a key sent while Shift is down arrives as
// Shift plus that key. A Media Center remote sends * and # as Shift+8 and
// Shift+3, and the press is replayed while its Shift is still down. So the
// modifiers that are down and that the key list does not hold go up before
// the list's keys, and every modifier that was down is down again after.
#include <cstdint>
#include <vector>

#include "host/launch/key_tables.h"

// The sided modifier keys, as the system reports them down: left and right
// Shift, Ctrl and Alt, and the two Windows keys.
const std::vector<uint8_t>& SidedModifierKeys();

// The events to send for a replay of events (a key list's downs and ups)
// while the sided modifiers in down are held. A modifier that is down stays
// down when the list holds that modifier on either side (or Shift, Ctrl, Alt
// as such); the others go up first. Afterwards each modifier that was down
// and that the list left up goes down again. Releasing or pressing Alt or a
// Windows key with nothing pressed since it went down opens the program's
// menu bar or the Start menu, so an unassigned key is tapped before such a
// release and after such a restore.
std::vector<KeyEvent> WithHeldModifiersLifted(const std::vector<KeyEvent>& events, const std::vector<uint8_t>& down);

// The key tapped so that a lone Alt or Windows key does nothing: assigned to
// no function by the system.
constexpr uint8_t kMenuMaskKey = 0xE8;
