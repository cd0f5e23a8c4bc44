#pragma once
// What a phone's page sends over its WebSocket: one text frame, one
// message, a verb and its arguments separated by single spaces.
//
//   pair <6-digit code> <phone name>   ask for a token with the shown code
//   auth <64 hex digits>               present the token pairing gave
//   press <button name>                a button of the table (phone_buttons.h)
//   text <UTF-8 text>                  type the text into the program in front
//   move <dx> <dy>                     move the pointer, in pixels
//   click left|right                   click a mouse button
//   scroll <lines>                     turn the wheel, positive away from the user
//
// Anything else, or an argument out of its bounds, is malformed: the parser
// never guesses.
#include <cstdint>
#include <string>
#include <string_view>

enum class PhoneVerb { Malformed, Pair, Auth, Press, Text, Move, Click, Scroll };

inline constexpr size_t kMaxPhoneNameBytes = 64;
inline constexpr size_t kMaxTextBytes = 1024;
// One touch move of a page's event; a larger jump is no finger's.
inline constexpr int32_t kMaxMoveStep = 2000;
inline constexpr int32_t kMaxScrollLines = 50;

struct PhoneMessage {
  PhoneVerb Verb = PhoneVerb::Malformed;
  std::string Code;          // Pair
  std::string Name;          // Pair: the phone's name; Press: the button's
  std::string Token;         // Auth, lower-case hex
  std::string Text;          // Text, valid UTF-8
  int32_t X = 0;             // Move; Scroll: the lines
  int32_t Y = 0;             // Move
  bool RightButton = false;  // Click
};

PhoneMessage ParsePhoneMessage(std::string_view frame);

// Whether bytes are well-formed UTF-8 without NUL or other C0 controls
// except tab and line ends.
bool IsPlainUtf8(std::string_view bytes);
