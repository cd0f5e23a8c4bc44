#pragma once
// The AVerTV stand-in libraries' side of their script: a folder named by the
// environment variable KESTRUM_AVER_STANDIN_DIR, which the test (or a test
// that starts Kestrum) fills before the plug-in loads the stand-in.
//   hwinit.txt   what AVER_HWInit answers (decimal; absent: the ready value)
//   flag.txt     what AVER_GetRemoteFlag answers (decimal; absent: 0)
//   raw.txt      raw remote words, decimal or 0x-hex, separated by blanks;
//                each AVER_GetRemoteData takes the first one and removes it
//                from the file; with none left the word is 0 (no button)
//   calls.log    one line per call the stand-in receives, appended
#include <cstdint>
#include <string>

inline constexpr char kAverStandInDirVariable[] = "KESTRUM_AVER_STANDIN_DIR";

// Appends one line to calls.log; nothing when no folder is set.
void StandInLog(const std::string& line);
// The number in a file of the folder, or fallback when it is absent or not a
// number.
int32_t StandInNumber(const char* file, int32_t fallback);
// Takes the first raw word from raw.txt; 0 when none is queued.
uint32_t StandInTakeRawWord();
// "0x" and the word in hex digits.
std::string StandInHex(uint32_t value);
// Logs "load <path of the stand-in>" and "unload" from the stand-in's
// DllMain, so a test sees which library file was taken and when it went.
void StandInLogLoading(void* moduleInstance, unsigned long reason);
