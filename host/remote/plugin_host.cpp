#include "host/remote/plugin_host.h"

#include <utility>

#include "win32/resolve_export.h"

namespace {

constexpr char kLibraryMask[] = "*.dll";

std::vector<std::string> ListFiles(const std::string& pattern) {
  std::vector<std::string> names;
  WIN32_FIND_DATAA found;
  const FindHandle search(FindFirstFileA(pattern.c_str(), &found));
  if (!search) return names;
  do {
    names.emplace_back(found.cFileName);
  } while (FindNextFileA(search.get(), &found));
  return names;
}

// No system error box ("bad image", "missing DLL", "no disk in the drive")
// may stop the host while a plug-in loads or starts its receiver: whatever
// fails is the plug-in's own expected failure. Held around every call into
// a plug-in.
class QuietErrorMode {
 public:
  QuietErrorMode() { SetThreadErrorMode(SEM_FAILCRITICALERRORS | SEM_NOOPENFILEERRORBOX, &previous_); }
  ~QuietErrorMode() { SetThreadErrorMode(previous_, nullptr); }
  QuietErrorMode(const QuietErrorMode&) = delete;
  QuietErrorMode& operator=(const QuietErrorMode&) = delete;

 private:
  DWORD previous_ = 0;
};

HMODULE LoadQuietly(const std::string& path) {
  QuietErrorMode quiet;
  return LoadLibraryExA(path.c_str(), nullptr, LOAD_WITH_ALTERED_SEARCH_PATH);
}

}  // namespace

PluginHost::PluginHost(std::string folder) : folder_(std::move(folder)), files_(ListFiles(folder_ + kLibraryMask)) {
  size_t i = 0;
  while (i < files_.size()) {
    if (LoadDriver(i)) {
      CountedName name;
      {
        QuietErrorMode quiet;
        entry_.driverName(&name);
      }
      receiverNames_.push_back(CountedNameText(name));
      ++i;
    } else {
      files_.erase(files_.begin() + static_cast<std::ptrdiff_t>(i));
    }
  }
}

PluginHost::~PluginHost() { UnloadLibrary(); }

void PluginHost::UnloadLibrary() {
  // The plug-in stops its receiver here rather than under the loader lock
  // of FreeLibrary. Then forget the entry points: nothing may call into a
  // library we no longer hold.
  if (library_ && entry_.shutdownDriver) {
    QuietErrorMode quiet;
    entry_.shutdownDriver();
  }
  entry_ = EntryPoints{};
  library_.reset();
  activated_ = false;
}

bool PluginHost::LoadDriver(size_t index) {
  UnloadLibrary();
  if (index >= files_.size()) return false;
  ModuleHandle module(LoadQuietly(folder_ + files_[index]));
  if (!module) return false;
  EntryPoints entry;
  if (!ResolveExports(module.get(), ExportSlot{entry.initCatchDu, kInitCatchDuExport},
                      ExportSlot{entry.getButtonsCount, kGetButtonsCountExport},
                      ExportSlot{entry.getButtonNames, kGetButtonNamesExport},
                      ExportSlot{entry.getButtonOrders, kGetButtonOrdersExport},
                      ExportSlot{entry.driverName, kDriverNameExport})) {
    return false;
  }
  // Optional: a plug-in without it stops its receiver when it is unloaded.
  entry.shutdownDriver = ResolveExport<ShutdownDriverFn>(module.get(), kShutdownDriverExport);
  entry.driverStatus = ResolveExport<DriverStatusFn>(module.get(), kDriverStatusExport);
  entry.showPairing = ResolveExport<ShowPairingFn>(module.get(), kShowPairingExport);
  entry.usePressPhases = ResolveExport<UsePressPhasesFn>(module.get(), kUsePressPhasesExport);
  library_ = std::move(module);
  entry_ = entry;
  return true;
}

bool PluginHost::ActivatePlugin(size_t index) {
  if (receiverNames_.empty()) return false;
  cachedNames_.clear();
  cachedCodes_.clear();
  if (!LoadDriver(index)) return false;
  QuietErrorMode quiet;
  int32_t count = 0;
  entry_.getButtonsCount(&count);
  if (count < 0) count = 0;
  if (count > kMaxButtonCount) {
    // Garbage, not a remote: refused before any table is sized from it.
    UnloadLibrary();
    return false;
  }
  cachedNames_.resize(static_cast<size_t>(count));
  for (int32_t k = 0; k < count; ++k) entry_.getButtonNames(&cachedNames_[static_cast<size_t>(k)], k);
  cachedCodes_.resize(static_cast<size_t>(count));
  for (int32_t k = 0; k < count; ++k) cachedCodes_[static_cast<size_t>(k)] = entry_.getButtonOrders(k);
  // Before the first poll, as the contract has it. The menu tells presses
  // by their lParam either way: the answer only names what is coming.
  givesPhases_ = entry_.usePressPhases && entry_.usePressPhases(kPressPhasesVersion) == kPressPhasesVersion;
  activated_ = true;
  return true;
}

bool PluginHost::PollPlugin() {
  if (!library_ || !entry_.initCatchDu) return false;
  QuietErrorMode quiet;
  return (entry_.initCatchDu() & 0xFF) != 0;
}

ReceiverStatus PluginHost::DriverStatus() {
  if (!library_ || !activated_) return {ReceiverState::Failed, ""};
  if (!entry_.driverStatus) return {ReceiverState::Ready, ""};
  // A detail is a line of text; whatever a plug-in writes beyond the buffer
  // it was given is its own fault, and the buffer it was told of is all
  // that is read.
  char detail[256] = {};
  QuietErrorMode quiet;
  const int32_t answer = entry_.driverStatus(detail, static_cast<int32_t>(sizeof detail));
  return ReadStatusAnswer(answer, detail, sizeof detail);
}

bool PluginHost::ShowPairing(HWND owner) const {
  if (!OffersPairing()) return false;
  QuietErrorMode quiet;
  return entry_.showPairing(owner) != 0;
}

CountedName PluginHost::ButtonName(int32_t index) const {
  if (index < 0 || index >= ButtonCount()) return CountedName{};
  return cachedNames_[static_cast<size_t>(index)];
}
