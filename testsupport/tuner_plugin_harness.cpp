#include "testsupport/tuner_plugin_harness.h"

#include <cstring>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "testsupport/build_paths.h"
#include "testsupport/message_pump.h"
#include "testsupport/tuner_standin_files.h"

namespace {
template <class Fn>
Fn Resolve(HMODULE module, const char* name) {
  // Casting through void* turns the untyped export into the typed pointer; a missing export gives
  // nullptr.
  return reinterpret_cast<Fn>(reinterpret_cast<void*>(GetProcAddress(module, name)));
}

constexpr UINT kMarkerMessage = WM_APP + 1;
constexpr char kCollectorClass[] = "KestrumTunerDuCollector";
}  // namespace

LoadedPlugin::LoadedPlugin(const std::string& path) {
  module_ = LoadLibraryA(path.c_str());
  if (!module_) return;
  initCatchDu_ = Resolve<InitCatchDuFn>(module_, kInitCatchDuExport);
  getButtonsCount_ = Resolve<GetButtonsCountFn>(module_, kGetButtonsCountExport);
  getButtonNames_ = Resolve<GetButtonNamesFn>(module_, kGetButtonNamesExport);
  getButtonOrders_ = Resolve<GetButtonOrdersFn>(module_, kGetButtonOrdersExport);
  driverName_ = Resolve<DriverNameFn>(module_, kDriverNameExport);
  driverStatus_ = Resolve<DriverStatusFn>(module_, kDriverStatusExport);
  // DriverStatus is optional, so only the other five decide; if one is missing the library is
  // unloaded and Loaded() turns false.
  if (!initCatchDu_ || !getButtonsCount_ || !getButtonNames_ || !getButtonOrders_ || !driverName_) Unload();
}

LoadedPlugin::~LoadedPlugin() { Unload(); }

void LoadedPlugin::Unload() {
  if (module_) FreeLibrary(module_);
  module_ = nullptr;
}

// These calls expect Loaded() to be true; the pointers are not checked here.
bool LoadedPlugin::InitCatchDu() const { return initCatchDu_() != 0; }

int32_t LoadedPlugin::ButtonsCount() const {
  // The sentinel stays if the export never writes the count, so a test can tell an unwritten
  // answer from a real one.
  int32_t count = -12345;
  getButtonsCount_(&count);
  return count;
}

std::string LoadedPlugin::ButtonName(int32_t index) const {
  CountedName name;
  // Prefilled the same way, so a name the export leaves untouched reads as "not written".
  SetCountedName(name, "not written");
  getButtonNames_(&name, index);
  return CountedNameText(name);
}

int32_t LoadedPlugin::ButtonOrder(int32_t index) const { return getButtonOrders_(index); }

std::string LoadedPlugin::DriverName() const {
  CountedName name;
  driverName_(&name);
  return CountedNameText(name);
}

PluginStatus LoadedPlugin::DriverStatus() const {
  // Without the export the result is the default status: State -1 and empty detail.
  if (driverStatus_ == nullptr) return {};
  char text[256] = {};
  const int32_t state = driverStatus_(text, sizeof text);
  // strnlen caps the detail at the buffer even if the plug-in fills all 256 bytes without a
  // terminator.
  return {state, std::string(text, strnlen(text, sizeof text))};
}

void PrintTo(const PluginStatus& status, std::ostream* out) {
  // Gives failure output names for states 0 to 3 and the number otherwise; e.g. State 5 prints
  // "state 5".
  static const char* const kNames[] = {"ready", "waiting", "no receiver", "failed"};
  *out << (status.State >= 0 && status.State < 4 ? kNames[status.State] : "state " + std::to_string(status.State))
       << " \"" << status.Detail << "\"";
}

DuMessageCollector::DuMessageCollector() {
  // A registered message gets the same number in every process that registers the name, so it
  // matches what the plug-in posts.
  duMessage_ = RegisterWindowMessageA(kDuMessageName);
  WNDCLASSA windowClass{};
  windowClass.lpfnWndProc = WindowProc;
  windowClass.hInstance = GetModuleHandleA(nullptr);
  windowClass.lpszClassName = kCollectorClass;
  RegisterClassA(&windowClass);  // already registered by an earlier collector: fine
  window_ = CreateWindowExA(0, kCollectorClass, "tuner test", WS_OVERLAPPEDWINDOW, 0, 0, 10, 10, nullptr, nullptr,
                            GetModuleHandleA(nullptr), this);
  if (!window_) throw std::runtime_error("cannot make the collecting window");
}

DuMessageCollector::~DuMessageCollector() { DestroyWindow(window_); }

LRESULT CALLBACK DuMessageCollector::WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  // Messages that arrive before WM_NCCREATE find no self and go to DefWindowProcA.
  if (message == WM_NCCREATE) {
    const auto* create = reinterpret_cast<CREATESTRUCTA*>(lParam);
    SetWindowLongPtrA(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(create->lpCreateParams));
  }
  auto* self = reinterpret_cast<DuMessageCollector*>(GetWindowLongPtrA(window, GWLP_USERDATA));
  if (self && message == self->duMessage_) {
    // Only the two press kinds are recorded; other DU_Message posts are swallowed without a
    // record.
    if (lParam == kPressUnphased || lParam == kPressDown) self->codes_.push_back(static_cast<int32_t>(wParam));
    return 0;
  }
  if (self && message == kMarkerMessage) {
    self->markerSeen_ = true;
    return 0;
  }
  return DefWindowProcA(window, message, wParam, lParam);
}

std::vector<int32_t> DuMessageCollector::Take() {
  markerSeen_ = false;
  PostMessageA(window_, kMarkerMessage, 0, 0);
  // Throws if the marker is not back within 5 s, rather than returning a list that may be partial.
  if (!PumpMessagesUntil([this] { return markerSeen_; }, 5000)) throw std::runtime_error("marker never came back");
  std::vector<int32_t> taken;
  // swap leaves codes_ empty, so each code is returned only once.
  taken.swap(codes_);
  return taken;
}

AverStandInScript::AverStandInScript() {
  SetEnvironmentVariableA(kAverStandInDirVariable, folder_.Path().string().c_str());
}

// A null value deletes the variable from this process's environment.
AverStandInScript::~AverStandInScript() { SetEnvironmentVariableA(kAverStandInDirVariable, nullptr); }

void AverStandInScript::SetHwInitResult(int32_t result) const {
  folder_.WriteFile("hwinit.txt", std::to_string(result));
}

void AverStandInScript::SetRemoteFlag(int32_t flags) const { folder_.WriteFile("flag.txt", std::to_string(flags)); }

void AverStandInScript::QueueRawWords(const std::vector<uint32_t>& words) const {
  std::string text = folder_.ReadFile("raw.txt");
  for (uint32_t word : words) text += " " + std::to_string(word);
  const std::string staged = folder_.WriteFile("raw.new", text).string();
  const std::string queue = (folder_.Path() / "raw.txt").string();
  // MOVEFILE_REPLACE_EXISTING puts the staged file in place of raw.txt in one step.
  if (!MoveFileExA(staged.c_str(), queue.c_str(), MOVEFILE_REPLACE_EXISTING)) {
    throw std::runtime_error("cannot queue raw words");
  }
}

bool AverStandInScript::RawWordsTaken() const {
  return GetFileAttributesA((folder_.Path() / "raw.txt").string().c_str()) == INVALID_FILE_ATTRIBUTES;
}

std::vector<std::string> AverStandInScript::Calls() const {
  std::istringstream text(folder_.ReadFile("calls.log"));
  std::vector<std::string> lines;
  for (std::string line; std::getline(text, line);) lines.push_back(line);
  return lines;
}

// Truncates the log by writing an empty file over it.
void AverStandInScript::ClearCalls() const { folder_.WriteFile("calls.log", ""); }

ScopedRegistryKey::ScopedRegistryKey(HKEY root, std::string path) : root_(root), path_(std::move(path)) {
  // Creates the key with its missing parents, or opens it if present; failure throws, so no object
  // exists without an open key.
  if (RegCreateKeyExA(root_, path_.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key_, nullptr) != ERROR_SUCCESS) {
    throw std::runtime_error("cannot make registry key " + path_);
  }
}

ScopedRegistryKey::~ScopedRegistryKey() {
  // The handle is closed before the key and everything below it are deleted.
  RegCloseKey(key_);
  RegDeleteTreeA(root_, path_.c_str());
  RegDeleteKeyA(root_, path_.c_str());
}

void ScopedRegistryKey::SetText(const char* name, const std::string& value, DWORD type) const {
  // The size counts the terminating zero; e.g. "abc" is stored as 4 bytes.
  RegSetValueExA(key_, name, 0, type, reinterpret_cast<const BYTE*>(value.c_str()),
                 static_cast<DWORD>(value.size() + 1));
}

void ScopedRegistryKey::SetNumber(const char* name, DWORD value) const {
  RegSetValueExA(key_, name, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value), sizeof value);
}

std::string VideoInputInstanceKey(const std::string& instanceName) {
  return "Software\\Classes\\CLSID\\{860BB310-5D01-11D0-BD3B-00A0C911CE86}\\Instance\\" + instanceName;
}

std::string WindowsFolderPath(const std::string& name) {
  char folder[MAX_PATH + 1];
  // The returned length excludes the terminator; a backslash is added only when missing, e.g.
  // "C:\Windows" and "x.ini" give "C:\Windows\x.ini".
  const UINT length = GetWindowsDirectoryA(folder, sizeof folder);
  std::string path(folder, length);
  if (!path.empty() && path.back() != '\\') path += '\\';
  return path + name;
}

ScopedWindowsFile::ScopedWindowsFile(const std::string& name, const std::string& text)
    : path_(WindowsFolderPath(name)) {
  // Binary mode writes the text byte for byte, keeping its \r\n line ends as given.
  std::ofstream out(path_, std::ios::binary);
  out << text;
  if (!out) throw std::runtime_error("cannot write " + path_);
}

ScopedWindowsFile::~ScopedWindowsFile() { DeleteFileA(path_.c_str()); }

size_t CountCallsStartingWith(const std::vector<std::string>& calls, const std::string& prefix) {
  size_t count = 0;
  // rfind at position 0 matches only at the start, and the bool adds 0 or 1; e.g. prefix "AVER_"
  // counts "AVER_Free" but not "load".
  for (const std::string& call : calls) count += call.rfind(prefix, 0) == 0;
  return count;
}

// The ini's Path names the test plug-in folder with a trailing backslash, and its VideoDeviceName
// equals the FriendlyName set below, so both name the same card.
ReadyStudio307LinkStandIn::ReadyStudio307LinkStandIn()
    : settings_("AverTV.ini", "[AP_INFO]\r\nPath=" + TestPluginDir() + "\\\r\nVideoDeviceName=" + kCardName + "\r\n"),
      device_(HKEY_LOCAL_MACHINE, VideoInputInstanceKey("Kestrum test card")) {
  device_.SetText("FriendlyName", kCardName);
  device_.SetText("CLSID", kFilterClass);
}
