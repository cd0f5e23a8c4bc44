// Rerunnable timing of the configuration files on a large menu file, ours
// beside the Windows profile functions:
//   wine64 config_ini_bench.exe
// Prints milliseconds per operation; asserts nothing.
#include <windows.h>

#include <chrono>
#include <cstring>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "config/settings_root.h"
#include "testsupport/temp_dir.h"

namespace {
// 40 sections, each holding 36 numbered keys and two named keys, make up the timed file.
constexpr int kEntries = 40;
constexpr int kButtons = 36;

void Time(const char* what, int repeats, const std::function<void()>& operation) {
  const auto start = std::chrono::steady_clock::now();
  for (int i = 0; i < repeats; ++i) operation();
  const std::chrono::duration<double, std::milli> spent = std::chrono::steady_clock::now() - start;
  std::printf("%-52s %8.3f ms\n", what, spent.count() / repeats);
}
}  // namespace

int main() {
  TempDir dir;
  const SettingsRoot root(dir.WithSeparator());
  std::string text;
  // Each section holds ExeFileName, Visible alternating 0 and 1, and keys 0 to 35 whose values are
  // 17,18 followed by a code from 65 to 90.
  for (int e = 0; e < kEntries; ++e) {
    text += "[Entry " + std::to_string(e) + "]\r\nExeFileName=C:\\Programs\\p" + std::to_string(e) +
            ".exe\r\nVisible=" + std::to_string(e % 2) + "\r\n";
    for (int b = 0; b < kButtons; ++b) text += std::to_string(b) + "=17,18," + std::to_string(65 + b % 26) + "\r\n";
  }
  dir.WriteFile("DuMenu.ini", text);
  // The same contents go to a second file, so the Windows profile functions and ours each read and
  // write their own copy.
  dir.WriteFile("Windows.ini", text);
  const std::string windowsPath = (dir.Path() / "Windows.ini").string();
  std::printf("menu file: %d entries of %d hot keys, %zu bytes\n", kEntries, kButtons, text.size());

  std::vector<int32_t> codes(kButtons);
  // The codes run in reverse, from 35 down to 0.
  for (int b = 0; b < kButtons; ++b) codes[static_cast<size_t>(b)] = kButtons - 1 - b;
  std::vector<std::string> table(kButtons);

  Time("ours: ReadVisibleMenuEntries", 200, [&] { root.ReadVisibleMenuEntries("DuMenu.ini"); });
  Time("ours: LoadHotKeys by code", 200, [&] { root.LoadHotKeysByCode("DuMenu.ini", "Entry 20", table, codes); });
  Time("ours: WriteIniBool (atomic replace, flushed)", 100, [&] {
    // A static toggle flips the value on each call, so every repeat writes a changed value.
    static bool on = false;
    root.WriteBool("DuMenu.ini", "Entry 20", "Visible", on = !on);
  });
  Time("ours: SaveHotKeys of 36 slots (one replace)", 100, [&] {
    static int round = 0;
    // Changing slot 5 on each round gives every save a different table.
    table[5] = std::to_string(++round);
    root.SaveHotKeys("DuMenu.ini", "Entry 20", table);
  });

  char buffer[16384];
  Time("Windows: section names + Visible of each", 200, [&] {
    GetPrivateProfileSectionNamesA(buffer, sizeof buffer, windowsPath.c_str());
    // The buffer holds names that each end in a NUL, with one more NUL at the end; the loop steps
    // past each name's NUL.
    for (const char* p = buffer; *p; p += std::strlen(p) + 1) {
      char value[2048];
      GetPrivateProfileStringA(p, "Visible", "1", value, sizeof value, windowsPath.c_str());
    }
  });
  Time("Windows: WritePrivateProfileString, cache released", 100, [&] {
    static bool on = false;
    WritePrivateProfileStringA("Entry 20", "Visible", (on = !on) ? "1" : "0", windowsPath.c_str());
    // Null section, key and value make the profile functions flush their cached copy of the file,
    // so each repeat includes the write to disk.
    WritePrivateProfileStringA(nullptr, nullptr, nullptr, windowsPath.c_str());
  });
  Time("Windows: 36 WritePrivateProfileString, cache released", 20, [&] {
    static int round = 0;
    ++round;
    for (int b = 0; b < kButtons; ++b) {
      WritePrivateProfileStringA("Entry 20", std::to_string(b).c_str(), std::to_string(round + b).c_str(),
                                 windowsPath.c_str());
      // Flushing after every key makes each hot key pay for its own write.
      WritePrivateProfileStringA(nullptr, nullptr, nullptr, windowsPath.c_str());
    }
  });
  return 0;
}
