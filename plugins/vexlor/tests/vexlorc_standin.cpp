// A card library with the exports and behaviour that Vexlor relies on,
// scripted by the test (see vexlorc_standin.h). One build lacks OpenCard.
#include <windows.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "cardapi/vexlorc_api.h"
#include "plugins/vexlor/tests/vexlorc_standin.h"

// extern "C" keeps the export names unmangled, so the plug-in finds them under their plain names.
#define STANDIN_EXPORT extern "C" __declspec(dllexport)

namespace {
std::string Environment(const char* name) {
  // An environment value holds at most 32767 characters, so any value that is set fits here. A
  // missing or empty value, and an answer that does not fit, both give an empty string.
  std::vector<char> value(32768);
  const DWORD length = GetEnvironmentVariableA(name, value.data(), static_cast<DWORD>(value.size()));
  return length == 0 || length >= value.size() ? std::string() : std::string(value.data(), length);
}

void Log(const std::string& call) {
  // The log is kept in the process environment, so the test reads it in the same process without
  // sharing memory with the library.
  SetEnvironmentVariableA(kVexloStandInCalls, (Environment(kVexloStandInCalls) + call + ";").c_str());
}

// Always yields at least one part: "" gives one empty part, and "a," gives "a" and "".
std::vector<std::string> Split(const std::string& text, char separator) {
  std::vector<std::string> parts;
  size_t start = 0;
  for (;;) {
    const size_t end = text.find(separator, start);
    parts.push_back(text.substr(start, end - start));
    if (end == std::string::npos) return parts;
    start = end + 1;
  }
}

// The value of key in the script; empty when absent.
std::string Script(const std::string& key) {
  for (const std::string& item : Split(Environment(kVexloStandInScript), ';')) {
    // Matches the key plus '=' at the start of an item, so "count" does not match "counts=...";
    // the first match wins.
    if (item.rfind(key + "=", 0) == 0) return item.substr(key.size() + 1);
  }
  return std::string();
}

std::vector<int32_t> Numbers(const std::string& key) {
  std::vector<int32_t> numbers;
  const std::string text = Script(key);
  if (text.empty()) return numbers;
  // atoi turns anything that is not a number into 0.
  for (const std::string& part : Split(text, ',')) numbers.push_back(std::atoi(part.c_str()));
  return numbers;
}

size_t NextCode = 0;
// Holds the last name answered, so the pointer GetCardName returns stays valid until its next
// call.
std::string Name;
}  // namespace

STANDIN_EXPORT int32_t VEXLORC_CALL GetCardCount() {
  Log("GetCardCount");
  return std::atoi(Script("count").c_str());
}

STANDIN_EXPORT const char* VEXLORC_CALL GetCardName(int32_t index) {
  Log("GetCardName " + std::to_string(index));
  const std::vector<std::string> names = Split(Script("names"), '|');
  Name = index >= 0 && static_cast<size_t>(index) < names.size() ? names[index] : std::string();
  return Name.c_str();
}

#if !defined(STANDIN_WITHOUT_OpenCard)
STANDIN_EXPORT int32_t VEXLORC_CALL OpenCard(int32_t index) {
  Log("OpenCard " + std::to_string(index));
  // Answers 1 only for indices listed under open; without an open key no index opens.
  for (int32_t opens : Numbers("open")) {
    if (opens == index) return 1;
  }
  return 0;
}
#endif

STANDIN_EXPORT int32_t VEXLORC_CALL GetRemoteCode() {
  Log("GetRemoteCode");
  const std::vector<int32_t> codes = Numbers("codes");
  // Once the scripted codes are used up, the answer is 255.
  return NextCode < codes.size() ? codes[NextCode++] : 255;
}

STANDIN_EXPORT int32_t VEXLORC_CALL UnInit() {
  Log("UnInit");
  return 1;
}
