#include "host/launch/held_modifiers.h"

#include <algorithm>

#include "host/launch/extended_keys.h"

namespace {

constexpr uint8_t kShift = 16, kControl = 17, kAlt = 18;
constexpr uint8_t kLeftShift = 160, kRightShift = 161, kLeftControl = 162, kRightControl = 163, kLeftAlt = 164,
                  kRightAlt = 165, kLeftWindows = 91, kRightWindows = 92;

enum class Modifier { None, Shift, Control, Alt, Windows };

Modifier KindOf(uint8_t key) {
  switch (key) {
    case kShift:
    case kLeftShift:
    case kRightShift:
      return Modifier::Shift;
    case kControl:
    case kLeftControl:
    case kRightControl:
      return Modifier::Control;
    case kAlt:
    case kLeftAlt:
    case kRightAlt:
      return Modifier::Alt;
    case kLeftWindows:
    case kRightWindows:
      return Modifier::Windows;
    default:
      return Modifier::None;
  }
}

// The sided key a key event acts on: Shift, Ctrl and Alt as such are sent
// with their left key's scan code, so the system takes them as the left key.
uint8_t SidedKey(uint8_t key) {
  switch (key) {
    case kShift:
      return kLeftShift;
    case kControl:
      return kLeftControl;
    case kAlt:
      return kLeftAlt;
    default:
      return key;
  }
}

bool OpensAMenuAlone(uint8_t key) {
  const Modifier kind = KindOf(key);
  return kind == Modifier::Alt || kind == Modifier::Windows;
}

KeyEvent Event(uint8_t key, bool up) { return KeyEvent{key, up, IsExtendedKey(key)}; }

void TapMaskKey(std::vector<KeyEvent>& out) {
  out.push_back(Event(kMenuMaskKey, false));
  out.push_back(Event(kMenuMaskKey, true));
}

}  // namespace

const std::vector<uint8_t>& SidedModifierKeys() {
  static const std::vector<uint8_t> keys{kLeftShift, kRightShift, kLeftControl, kRightControl,
                                         kLeftAlt,   kRightAlt,   kLeftWindows, kRightWindows};
  return keys;
}

std::vector<KeyEvent> WithHeldModifiersLifted(const std::vector<KeyEvent>& events, const std::vector<uint8_t>& down) {
  if (down.empty() || events.empty()) return events;
  const auto listHolds = [&](Modifier kind) {
    return std::any_of(events.begin(), events.end(), [&](const KeyEvent& e) { return KindOf(e.VirtualKey) == kind; });
  };
  std::vector<uint8_t> held;  // sided keys down, as the events leave them
  for (uint8_t key : down) {
    if (KindOf(key) != Modifier::None && std::find(held.begin(), held.end(), key) == held.end()) held.push_back(key);
  }
  const std::vector<uint8_t> before = held;

  std::vector<uint8_t> lifted;
  for (uint8_t key : before) {
    if (!listHolds(KindOf(key))) lifted.push_back(key);
  }
  std::vector<KeyEvent> out;
  // The mask goes down and up while the Alt or Windows key is still down,
  // so its release is no longer a lone press.
  if (std::any_of(lifted.begin(), lifted.end(), OpensAMenuAlone)) TapMaskKey(out);
  for (uint8_t key : lifted) {
    out.push_back(Event(key, true));
    held.erase(std::find(held.begin(), held.end(), key));
  }
  for (const KeyEvent& event : events) {
    out.push_back(event);
    const uint8_t sided = SidedKey(event.VirtualKey);
    if (KindOf(sided) == Modifier::None) continue;
    const auto at = std::find(held.begin(), held.end(), sided);
    if (event.Up && at != held.end()) held.erase(at);
    if (!event.Up && at == held.end()) held.push_back(sided);
  }
  bool restoredMenuKey = false;
  for (uint8_t key : before) {
    if (std::find(held.begin(), held.end(), key) != held.end()) continue;
    out.push_back(Event(key, false));
    restoredMenuKey = restoredMenuKey || OpensAMenuAlone(key);
  }
  // The user lets go of the restored key later, with nothing pressed since.
  if (restoredMenuKey) TapMaskKey(out);
  return out;
}
