#pragma once
// The plug-in's one button list and where each button comes from.
//
// A button's index is its place in kHidButtonNames and is also the code the
// plug-in posts. Stored key assignments and menu buttons refer to buttons by
// index, so the list only ever grows at its end: never reorder or remove.
//
// Where a button comes from, as Windows delivers a Media Center remote and
// keyboard-type remotes:
//   - consumer-control reports (HID usage page 0x0C): transport, volume,
//     channel, Back, More info (AC Properties), Guide and the browser and
//     launch keys;
//   - the Media Center vendor page 0xFFBC, usage 0x88: one byte per report
//     for the buttons only Media Center knew (Start, Live TV, Recorded TV,
//     DVD menu, Teletext, the colour buttons, ...);
//   - the generic-desktop system controls (page 0x01, collection 0x80):
//     the standby button;
//   - keyboard keys, only from devices that are remotes: digits, arrows,
//     OK, Enter, Clear, and what keyboard-type remotes send.
#include <cstdint>
#include <iterator>
#include <string_view>

// clang-format off
enum HidButton : int32_t {
  kDigit0, kDigit1, kDigit2, kDigit3, kDigit4, kDigit5, kDigit6, kDigit7, kDigit8, kDigit9,
  kStar, kHash, kClear, kEnter, kUp, kDown, kLeft, kRight, kOk, kBack, kMoreInfo, kStart,
  kVolumeUp, kVolumeDown, kMute, kChannelUp, kChannelDown,
  kPlay, kPause, kPlayPause, kStop, kRecord, kRewind, kFastForward, kReplay, kSkip,
  kGuide, kLiveTv, kRecordedTv, kDvdMenu, kTeletext, kRed, kGreen, kYellow, kBlue, kPowerSleep,
  kMyTv, kMyMusic, kMyPictures, kMyVideos, kDvdAngle, kDvdAudio, kDvdSubtitle,
  kBrowserForward, kBrowserHome, kBrowserRefresh, kBrowserSearch, kBrowserFavorites, kBrowserStop,
  kMail, kMediaSelect, kCalculator, kMenu, kEject,
  kF13, kF14, kF15, kF16, kF17, kF18, kF19, kF20, kF21, kF22, kF23, kF24,
  kHidButtonCount
};

// Display names, by index; the help prints this table.
inline constexpr std::string_view kHidButtonNames[] = {
    "0", "1", "2", "3", "4", "5", "6", "7", "8", "9",
    "*", "#", "Clear", "Enter", "Up", "Down", "Left", "Right", "OK", "Back", "More info", "Start",
    "Volume up", "Volume down", "Mute", "Channel up", "Channel down",
    "Play", "Pause", "Play/Pause", "Stop", "Record", "Rewind", "Fast forward", "Replay", "Skip",
    "Guide", "Live TV", "Recorded TV", "DVD menu", "Teletext", "Red", "Green", "Yellow", "Blue", "Power/Sleep",
    "My TV", "My music", "My pictures", "My videos", "DVD angle", "DVD audio", "DVD subtitle",
    "Browser forward", "Browser home", "Browser refresh", "Browser search", "Browser favorites", "Browser stop",
    "Mail", "Media select", "Calculator", "Menu", "Eject",
    "F13", "F14", "F15", "F16", "F17", "F18", "F19", "F20", "F21", "F22", "F23", "F24"};
// clang-format on
static_assert(std::size(kHidButtonNames) == kHidButtonCount, "one name per button");

inline constexpr int32_t kNoButton = -1;

// HID usage pages and top-level collections the plug-in listens to.
inline constexpr uint16_t kGenericDesktopPage = 0x01;
inline constexpr uint16_t kSystemControlUsage = 0x80;
inline constexpr uint16_t kKeyboardUsage = 0x06;
inline constexpr uint16_t kConsumerPage = 0x0C;
inline constexpr uint16_t kConsumerControlUsage = 0x01;
inline constexpr uint16_t kMediaCenterPage = 0xFFBC;
inline constexpr uint16_t kMediaCenterUsage = 0x88;

// The button of one usage on one page; kNoButton for any other.
int32_t ButtonForUsage(uint16_t page, uint16_t usage);

// The button of a key from a remote: the virtual key, whether the key is
// one of the extended (E0) keys, and whether Shift is held on that device
// (a Media Center remote sends * and # as Shift+8 and Shift+3).
int32_t ButtonForKey(uint16_t virtualKey, bool extended, bool shift);
