#include "host/launch/program_replay.h"

#include <windows.h>

#include "common/text.h"
#include "config/settings_root.h"
#include "host/base/foreground.h"

namespace {

// When and how large the file was last written: one call a press tells
// whether the keys must be read again.
uint64_t FileStamp(const std::string& path) {
  WIN32_FILE_ATTRIBUTE_DATA data{};
  if (!GetFileAttributesExA(path.c_str(), GetFileExInfoStandard, &data)) return 0;
  const uint64_t written =
      (static_cast<uint64_t>(data.ftLastWriteTime.dwHighDateTime) << 32) | data.ftLastWriteTime.dwLowDateTime;
  return written ^ (static_cast<uint64_t>(data.nFileSizeHigh) << 32 | data.nFileSizeLow) * 0x9E3779B97F4A7C15ull;
}

}  // namespace

void ProgramReplay::RefreshKeys(const std::string& menuFile, const std::vector<int32_t>& buttonCodes) {
  const uint64_t stamp = FileStamp(settings_.FullPath(menuFile));
  if (keysLoaded_ && stamp == keysStamp_ && menuFile == keysFile_ && buttonCodes == keysCodes_) return;
  keys_ = LoadKeyMaps(settings_, menuFile, buttonCodes);
  keysFile_ = menuFile;
  keysCodes_ = buttonCodes;
  keysStamp_ = stamp;
  keysLoaded_ = true;
}

void ProgramReplay::BeginPress(const std::string& menuFile, const std::vector<int32_t>& buttonCodes) {
  RefreshKeys(menuFile, buttonCodes);
  front_ = lookup_.Now();
  if (!front_.Nobodys && launcher_.InHandOffTime()) launcher_.ConsiderForeground(front_.ProcessId, front_.ProgramFile);
}

void ProgramReplay::WatchForHandOff() {
  if (!launcher_.InHandOffTime()) return;
  const ProgramInFront& front = lookup_.Now();
  if (!front.Nobodys) launcher_.ConsiderForeground(front.ProcessId, front.ProgramFile);
}

const ProgramKeys* ProgramReplay::EntryForFront() const {
  const ProgramKeys* byFile = front_.Nobodys ? nullptr : keys_.EntryForProgram(front_.ProgramFile);
  if (!launcher_.Following()) return byFile;
  // The followed program's own processes get its entry's keys, whatever
  // they run from (a stub's real program), unless they run from another
  // entry's program file.
  const bool followedInFront = front_.Nobodys || launcher_.IsFollowed(front_.ProcessId);
  if (!followedInFront) return byFile;
  const ProgramKeys* followed = keys_.EntryNamed(followedEntry_);
  if (!byFile || (followed && SameProgramFile(byFile->ProgramFile, followed->ProgramFile))) return followed;
  return byFile;
}

bool ProgramReplay::FrontHasKeys() const {
  if (front_.Own) return false;
  return EntryForFront() != nullptr || keys_.HasAllPrograms();
}

bool ProgramReplay::FollowedProgramEnded() {
  if (!launcher_.Following()) return false;
  if (launcher_.ProgramRuns(front_.Nobodys ? 0 : front_.ProcessId)) return false;
  Abandon();
  return true;
}

std::vector<KeyTable> ProgramReplay::TablesInFront() const { return keys_.TablesFor(EntryForFront()); }

std::string ProgramReplay::EntryInFront() const {
  const ProgramKeys* entry = EntryForFront();
  // A program without an entry, which only the keys for all programs reach,
  // is named by its file.
  if (entry) return entry->Entry;
  const size_t slash = front_.ProgramFile.find_last_of("\\/");
  return slash == std::string::npos ? front_.ProgramFile : front_.ProgramFile.substr(slash + 1);
}

std::string ProgramReplay::EntryOfProcess(uint32_t processId, const std::string& programFile) const {
  if (launcher_.Following() && launcher_.IsFollowed(processId)) return followedEntry_;
  const ProgramKeys* entry = keys_.EntryForProgram(programFile);
  return entry ? entry->Entry : std::string();
}

bool ProgramReplay::FrontHasHeldKeys(uint32_t buttonCode) const {
  return !front_.Own && keys_.HasHeldKeys(EntryForFront(), buttonCode);
}

Launcher::Press ProgramReplay::Replay(uint32_t buttonCode, HotKeyList list) {
  const std::vector<KeyTable> tables = keys_.TablesFor(EntryForFront(), list);
  // With nobody's window in front the keys go to the followed program
  // (brought forward), else to the program in front.
  if (launcher_.Following() && (front_.Nobodys || launcher_.IsFollowed(front_.ProcessId))) {
    return front_.Nobodys ? launcher_.EmulateKeys(tables, buttonCode, nullptr)
                          : launcher_.EmulateKeys(tables, buttonCode, front_.Process, front_.ProcessId);
  }
  if (front_.Own) return Launcher::Press::Ignored;
  return launcher_.SendKeys(tables, buttonCode, front_.Process);
}

ProgramReplay::Selection ProgramReplay::Select(const std::string& entry, const std::string& path,
                                               std::vector<KeyTable> tables) {
  // The followed program of this entry, still running.
  if (launcher_.Following() && EqualsIgnoreCase(entry, followedEntry_) && launcher_.ProgramRuns()) {
    if (HWND main = launcher_.MainWindow()) {
      TakeForeground(main);
      return Selection::BroughtForward;
    }
  }
  // A copy of the entry's program that runs already, started by whoever.
  const ProgramKeys* selected = keys_.EntryNamed(entry);
  for (const ProgramWindow& window : VisibleProgramWindows()) {
    if (!selected || keys_.EntryForProgram(window.ProgramFile) != selected) continue;
    if (!launcher_.Follow(window.ProcessId, window.ProgramFile, std::move(tables))) break;
    followedEntry_ = entry;
    TakeForeground(window.Window);
    return Selection::BroughtForward;
  }
  if (!launcher_.Launch(path, std::move(tables))) return Selection::Failed;
  followedEntry_ = entry;
  return Selection::Started;
}

void ProgramReplay::Abandon() {
  launcher_.Abandon();
  followedEntry_.clear();
}
