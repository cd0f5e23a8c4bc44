#include "plugins/hidremote/hid_buttons.h"

namespace {
struct UsageButton {
  uint16_t Page;
  uint16_t Usage;
  int32_t Button;
};

// Consumer page usages from the HID Usage Tables; the Media Center remote's
// consumer buttons are the ones Windows turns into WM_APPCOMMAND. Its
// vendor-page codes and the standby button as Microsoft documents the
// remote's reports.
constexpr UsageButton kUsageButtons[] = {
    {kConsumerPage, 0x030, kPowerSleep},   // Power
    {kConsumerPage, 0x032, kPowerSleep},   // Sleep
    {kConsumerPage, 0x040, kMenu},         // Menu
    {kConsumerPage, 0x08D, kGuide},        // Media Select Program Guide
    {kConsumerPage, 0x09C, kChannelUp},    // Channel Increment
    {kConsumerPage, 0x09D, kChannelDown},  // Channel Decrement
    {kConsumerPage, 0x0B0, kPlay},
    {kConsumerPage, 0x0B1, kPause},
    {kConsumerPage, 0x0B2, kRecord},
    {kConsumerPage, 0x0B3, kFastForward},
    {kConsumerPage, 0x0B4, kRewind},
    {kConsumerPage, 0x0B5, kSkip},    // Scan Next Track
    {kConsumerPage, 0x0B6, kReplay},  // Scan Previous Track
    {kConsumerPage, 0x0B7, kStop},
    {kConsumerPage, 0x0B8, kEject},
    {kConsumerPage, 0x0CD, kPlayPause},
    {kConsumerPage, 0x0E2, kMute},
    {kConsumerPage, 0x0E9, kVolumeUp},          // Volume Increment
    {kConsumerPage, 0x0EA, kVolumeDown},        // Volume Decrement
    {kConsumerPage, 0x183, kMediaSelect},       // AL Consumer Control Configuration
    {kConsumerPage, 0x18A, kMail},              // AL Email Reader
    {kConsumerPage, 0x192, kCalculator},        // AL Calculator
    {kConsumerPage, 0x209, kMoreInfo},          // AC Properties
    {kConsumerPage, 0x221, kBrowserSearch},     // AC Search
    {kConsumerPage, 0x223, kBrowserHome},       // AC Home
    {kConsumerPage, 0x224, kBack},              // AC Back
    {kConsumerPage, 0x225, kBrowserForward},    // AC Forward
    {kConsumerPage, 0x226, kBrowserStop},       // AC Stop
    {kConsumerPage, 0x227, kBrowserRefresh},    // AC Refresh
    {kConsumerPage, 0x22A, kBrowserFavorites},  // AC Bookmarks
    {kMediaCenterPage, 0x0D, kStart},           // the green button
    {kMediaCenterPage, 0x24, kDvdMenu},
    {kMediaCenterPage, 0x25, kLiveTv},  // "TV/Jump"
    {kMediaCenterPage, 0x46, kMyTv},
    {kMediaCenterPage, 0x47, kMyMusic},
    {kMediaCenterPage, 0x48, kRecordedTv},
    {kMediaCenterPage, 0x49, kMyPictures},
    {kMediaCenterPage, 0x4A, kMyVideos},
    {kMediaCenterPage, 0x4B, kDvdAngle},
    {kMediaCenterPage, 0x4C, kDvdAudio},
    {kMediaCenterPage, 0x4D, kDvdSubtitle},
    {kMediaCenterPage, 0x5A, kTeletext},
    {kMediaCenterPage, 0x5B, kRed},
    {kMediaCenterPage, 0x5C, kGreen},
    {kMediaCenterPage, 0x5D, kYellow},
    {kMediaCenterPage, 0x5E, kBlue},
    {kGenericDesktopPage, 0x81, kPowerSleep},  // System Power Down
    {kGenericDesktopPage, 0x82, kPowerSleep},  // System Sleep
};

// Windows' virtual-key codes, spelled out: this file includes no Windows
// header.
enum : uint16_t {
  kVkBack = 0x08,
  kVkReturn = 0x0D,
  kVkPause = 0x13,
  kVkEscape = 0x1B,
  kVkPrior = 0x21,
  kVkNext = 0x22,
  kVkLeft = 0x25,
  kVkUp = 0x26,
  kVkRight = 0x27,
  kVkDown = 0x28,
  kVk0 = 0x30,
  kVk3 = 0x33,
  kVk8 = 0x38,
  kVk9 = 0x39,
  kVkApps = 0x5D,
  kVkSleep = 0x5F,
  kVkNumpad0 = 0x60,
  kVkNumpad9 = 0x69,
  kVkMultiply = 0x6A,
  kVkF13 = 0x7C,
  kVkF24 = 0x87,
  kVkBrowserBack = 0xA6,
  kVkBrowserForward = 0xA7,
  kVkBrowserRefresh = 0xA8,
  kVkBrowserStop = 0xA9,
  kVkBrowserSearch = 0xAA,
  kVkBrowserFavorites = 0xAB,
  kVkBrowserHome = 0xAC,
  kVkVolumeMute = 0xAD,
  kVkVolumeDown = 0xAE,
  kVkVolumeUp = 0xAF,
  kVkMediaNextTrack = 0xB0,
  kVkMediaPrevTrack = 0xB1,
  kVkMediaStop = 0xB2,
  kVkMediaPlayPause = 0xB3,
  kVkLaunchMail = 0xB4,
  kVkLaunchMediaSelect = 0xB5,
  kVkLaunchApp2 = 0xB7,
  kVkPlay = 0xFA
};

struct KeyButton {
  uint16_t VirtualKey;
  int32_t Button;
};

constexpr KeyButton kKeyButtons[] = {
    {kVkBack, kBack},
    {kVkPause, kPause},
    {kVkEscape, kClear},
    {kVkPrior, kChannelUp},
    {kVkNext, kChannelDown},
    {kVkLeft, kLeft},
    {kVkUp, kUp},
    {kVkRight, kRight},
    {kVkDown, kDown},
    {kVkApps, kMenu},
    {kVkSleep, kPowerSleep},
    {kVkMultiply, kStar},
    {kVkBrowserBack, kBack},
    {kVkBrowserForward, kBrowserForward},
    {kVkBrowserRefresh, kBrowserRefresh},
    {kVkBrowserStop, kBrowserStop},
    {kVkBrowserSearch, kBrowserSearch},
    {kVkBrowserFavorites, kBrowserFavorites},
    {kVkBrowserHome, kBrowserHome},
    {kVkVolumeMute, kMute},
    {kVkVolumeDown, kVolumeDown},
    {kVkVolumeUp, kVolumeUp},
    {kVkMediaNextTrack, kSkip},
    {kVkMediaPrevTrack, kReplay},
    {kVkMediaStop, kStop},
    {kVkMediaPlayPause, kPlayPause},
    {kVkLaunchMail, kMail},
    {kVkLaunchMediaSelect, kMediaSelect},
    {kVkLaunchApp2, kCalculator},
    {kVkPlay, kPlay},
};
}  // namespace

int32_t ButtonForUsage(uint16_t page, uint16_t usage) {
  for (const UsageButton& entry : kUsageButtons)
    if (entry.Page == page && entry.Usage == usage) return entry.Button;
  return kNoButton;
}

int32_t ButtonForKey(uint16_t virtualKey, bool extended, bool shift) {
  if (virtualKey >= kVk0 && virtualKey <= kVk9) {
    if (shift && virtualKey == kVk8) return kStar;
    if (shift && virtualKey == kVk3) return kHash;
    return kDigit0 + (virtualKey - kVk0);
  }
  if (virtualKey >= kVkNumpad0 && virtualKey <= kVkNumpad9) return kDigit0 + (virtualKey - kVkNumpad0);
  if (virtualKey >= kVkF13 && virtualKey <= kVkF24) return kF13 + (virtualKey - kVkF13);
  // The remote's OK is the main Return key; its Enter, beside the digits,
  // is the keypad's, which Windows marks as an extended key.
  if (virtualKey == kVkReturn) return extended ? kEnter : kOk;
  for (const KeyButton& entry : kKeyButtons)
    if (entry.VirtualKey == virtualKey) return entry.Button;
  return kNoButton;
}
