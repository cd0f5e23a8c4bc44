#pragma once
// One line from a WinLIRC server: "<code> <repeat> <button> <remote>", fields
// separated by single spaces, for example "0000000000f40bf0 00 KEY_UP myremote".
#include <cstdint>
#include <string_view>

struct WinLircLineFields {
  std::string_view ButtonName;
  // Frames since the button went down: 0 for the first, counting up while
  // it is held.
  uint32_t RepeatCount = 0;
};

// Takes the first three fields; a field that has no space after it is empty,
// and so are all fields after it. The code and the remote's name are unused.
WinLircLineFields SplitWinLircLine(std::string_view line);

// Leading hexadecimal digits; none counts as 0. Saturates instead of
// wrapping, so an absurdly long count still reads as a held button.
uint32_t ParseRepeatCount(std::string_view text);

// A press is reported for its first frame and again from the fifth repeat
// on; repeats 1 to 4 are the receiver's auto-repeat settling.
bool RepeatCountPosts(uint32_t repeatCount);
