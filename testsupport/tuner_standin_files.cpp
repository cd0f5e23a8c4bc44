#include "testsupport/tuner_standin_files.h"

#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {
std::string Folder() {
  char buffer[MAX_PATH * 2];
  const DWORD length = GetEnvironmentVariableA(kAverStandInDirVariable, buffer, sizeof buffer);
  // Zero means unset, and a length at or above the buffer size means the value did not fit; both
  // give an empty folder.
  if (length == 0 || length >= sizeof buffer) return std::string();
  return std::string(buffer, length);
}

std::string PathOf(const char* file) {
  const std::string folder = Folder();
  // An empty result tells callers there is no folder.
  return folder.empty() ? std::string() : folder + "\\" + file;
}

bool ReadWhole(const std::string& path, std::string& text) {
  // Sharing read, write and delete lets the test replace or remove the file while it is open here.
  HANDLE file = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                            OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return false;
  text.clear();
  char chunk[4096];
  DWORD read = 0;
  while (ReadFile(file, chunk, sizeof chunk, &read, nullptr) && read > 0) text.append(chunk, read);
  CloseHandle(file);
  return true;
}

bool WriteWhole(const std::string& path, const std::string& text) {
  HANDLE file = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return false;
  DWORD written = 0;
  const bool ok =
      WriteFile(file, text.data(), static_cast<DWORD>(text.size()), &written, nullptr) && written == text.size();
  CloseHandle(file);
  return ok;
}
}  // namespace

void StandInLog(const std::string& line) {
  const std::string path = PathOf("calls.log");
  if (path.empty()) return;
  // An append-only handle makes every write land at the end, so lines from several processes do
  // not overwrite one another.
  HANDLE file = CreateFileA(path.c_str(), FILE_APPEND_DATA, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_ALWAYS,
                            FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return;
  const std::string text = line + "\n";
  DWORD written = 0;
  WriteFile(file, text.data(), static_cast<DWORD>(text.size()), &written, nullptr);
  CloseHandle(file);
}

int32_t StandInNumber(const char* file, int32_t fallback) {
  std::string text;
  if (!ReadWhole(PathOf(file), text)) return fallback;
  char* end = nullptr;
  // Base 0 accepts decimal, 0x hex and leading-0 octal; e.g. "0x10" gives 16, and text with no
  // number gives the fallback.
  const long long value = std::strtoll(text.c_str(), &end, 0);
  if (end == text.c_str()) return fallback;
  return static_cast<int32_t>(value);
}

uint32_t StandInTakeRawWord() {
  const std::string path = PathOf("raw.txt");
  std::string text;
  if (path.empty() || !ReadWhole(path, text)) return 0;
  char* end = nullptr;
  // Takes the first word of the queue; e.g. " 5 7" gives 5 and rewrites the file as " 7".
  const unsigned long long value = std::strtoull(text.c_str(), &end, 0);
  if (end == text.c_str()) {
    // Text that holds no number is dropped so it cannot block the queue; 0 comes back as for an
    // empty queue.
    DeleteFileA(path.c_str());
    return 0;
  }
  const std::string rest(end);
  // When only whitespace remains the file is deleted, which RawWordsTaken reads as the queue being
  // empty.
  if (rest.find_first_not_of(" \t\r\n") == std::string::npos) {
    DeleteFileA(path.c_str());
  } else {
    WriteWhole(path, rest);
  }
  return static_cast<uint32_t>(value);
}

std::string StandInHex(uint32_t value) {
  char text[16];
  // E.g. 255 becomes "0xFF".
  std::snprintf(text, sizeof text, "0x%X", static_cast<unsigned>(value));
  return text;
}

void StandInLogLoading(void* moduleInstance, unsigned long reason) {
  if (reason == DLL_PROCESS_ATTACH) {
    char path[MAX_PATH * 2];
    const DWORD length = GetModuleFileNameA(static_cast<HMODULE>(moduleInstance), path, sizeof path);
    // A failed or truncated lookup returns 0 or the full buffer size, and the path is then logged
    // as empty.
    StandInLog("load " + std::string(path, length < sizeof path ? length : 0));
  }
  if (reason == DLL_PROCESS_DETACH) StandInLog("unload");
}
