#pragma once
// Windows test helpers for the tuner-card plug-ins and their AVerTV
// stand-ins: a plug-in loaded by full path, a window that collects the
// "DU_Message" broadcasts, the stand-ins' script folder, and registry and
// Windows-folder entries that are removed again when the test ends.
#include <windows.h>

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "plugin_api/kestrum_plugin.h"
#include "testsupport/temp_dir.h"

// A DriverStatus answer: the state and the detail the plug-in wrote.
struct PluginStatus {
  int32_t State = -1;
  std::string Detail;
  bool operator==(const PluginStatus& other) const { return State == other.State && Detail == other.Detail; }
};
void PrintTo(const PluginStatus& status, std::ostream* out);

// A plug-in library held for one test case: loaded by full path, its five
// exports resolved, unloaded (shutdown) by Unload or when the object goes.
class LoadedPlugin {
 public:
  explicit LoadedPlugin(const std::string& path);
  ~LoadedPlugin();
  LoadedPlugin(const LoadedPlugin&) = delete;
  LoadedPlugin& operator=(const LoadedPlugin&) = delete;

  bool Loaded() const { return module_ != nullptr; }
  bool InitCatchDu() const;
  int32_t ButtonsCount() const;
  std::string ButtonName(int32_t index) const;
  int32_t ButtonOrder(int32_t index) const;
  std::string DriverName() const;
  // What DriverStatus answers; State -1 when the plug-in does not export it.
  PluginStatus DriverStatus() const;
  void Unload();

 private:
  HMODULE module_ = nullptr;
  InitCatchDuFn initCatchDu_ = nullptr;
  GetButtonsCountFn getButtonsCount_ = nullptr;
  GetButtonNamesFn getButtonNames_ = nullptr;
  GetButtonOrdersFn getButtonOrders_ = nullptr;
  DriverNameFn driverName_ = nullptr;
  DriverStatusFn driverStatus_ = nullptr;
};

// A hidden top-level window, so it gets a copy of every broadcast, that
// keeps the codes of the "DU_Message" posts it receives.
class DuMessageCollector {
 public:
  DuMessageCollector();
  ~DuMessageCollector();
  DuMessageCollector(const DuMessageCollector&) = delete;
  DuMessageCollector& operator=(const DuMessageCollector&) = delete;

  // The codes of the presses posted so far and not yet taken (a held
  // button's repeat or its release, which Kestrum asks its plug-in for, is
  // no press). A marker posted to this
  // window after the plug-in's posts comes out of the queue after them, so
  // everything posted before the call is in, with no waiting on a clock
  // (the pump is bounded all the same).
  std::vector<int32_t> Take();

 private:
  static LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
  HWND window_ = nullptr;
  UINT duMessage_ = 0;
  bool markerSeen_ = false;
  std::vector<int32_t> codes_;
};

// The stand-ins' script folder (testsupport/tuner_standin_files.h), named in
// this process's environment while the object lives; processes started
// meanwhile inherit it.
class AverStandInScript {
 public:
  AverStandInScript();
  ~AverStandInScript();
  AverStandInScript(const AverStandInScript&) = delete;
  AverStandInScript& operator=(const AverStandInScript&) = delete;

  void SetHwInitResult(int32_t result) const;
  void SetRemoteFlag(int32_t flags) const;
  // Queues raw words behind any still waiting. The file is replaced in one
  // step, so a stand-in in another process never reads half of it; there,
  // queue the next word only once RawWordsTaken says the last one went.
  void QueueRawWords(const std::vector<uint32_t>& words) const;
  bool RawWordsTaken() const;
  // The calls logged so far, one line each.
  std::vector<std::string> Calls() const;
  void ClearCalls() const;
  const TempDir& Folder() const { return folder_; }

 private:
  TempDir folder_;
};

// A registry key made for a test (with its missing parents) and deleted with
// everything below it when the object goes.
class ScopedRegistryKey {
 public:
  ScopedRegistryKey(HKEY root, std::string path);
  ~ScopedRegistryKey();
  ScopedRegistryKey(const ScopedRegistryKey&) = delete;
  ScopedRegistryKey& operator=(const ScopedRegistryKey&) = delete;

  void SetText(const char* name, const std::string& value, DWORD type = REG_SZ) const;
  void SetNumber(const char* name, DWORD value) const;

 private:
  HKEY root_;
  std::string path_;
  HKEY key_ = nullptr;
};

// A video input device as the system device enumerator lists it: a key
// under the category's Instance key, whose values make the property bag.
// The enumerator binds the device to the class named by its "CLSID" value.
std::string VideoInputInstanceKey(const std::string& instanceName);

// A file in the Windows folder, written for the test and removed afterwards.
class ScopedWindowsFile {
 public:
  ScopedWindowsFile(const std::string& name, const std::string& text);
  ~ScopedWindowsFile();
  ScopedWindowsFile(const ScopedWindowsFile&) = delete;
  ScopedWindowsFile& operator=(const ScopedWindowsFile&) = delete;
  const std::string& Path() const { return path_; }

 private:
  std::string path_;
};

std::string WindowsFolderPath(const std::string& name);

// Makes folder the process's current folder while the object lives, as a
// started program or a shortcut's "Start in" may leave it; the earlier one
// comes back at the end. A library planted there must never be loaded.
class CurrentFolder {
 public:
  explicit CurrentFolder(const std::string& folder) {
    previous_.resize(GetCurrentDirectoryA(0, nullptr));
    previous_.resize(GetCurrentDirectoryA(static_cast<DWORD>(previous_.size()), previous_.data()));
    changed_ = SetCurrentDirectoryA(folder.c_str()) != FALSE;
  }
  ~CurrentFolder() { SetCurrentDirectoryA(previous_.c_str()); }
  CurrentFolder(const CurrentFolder&) = delete;
  CurrentFolder& operator=(const CurrentFolder&) = delete;
  bool Changed() const { return changed_; }

 private:
  std::string previous_;
  bool changed_ = false;
};

// How many logged calls start with prefix.
size_t CountCallsStartingWith(const std::vector<std::string>& calls, const std::string& prefix);

// Everything a Studio307Link needs to start with the "averapi.dll" stand-in
// of the test build: "AverTV.ini" pointing at the stand-in's folder, and a
// video input device of the card's name bound to one of Wine's own filters.
// For a test that runs Kestrum with Studio307Link as the receiver: make one
// before starting Kestrum (the child inherits the script folder), then
// queue one raw word at a time, each after RawWordsTaken, e.g. 0xC3 (code
// 35, up), 0x43 (33, down), 0x83 (34, select), 0x3A (28, hide and show).
class ReadyStudio307LinkStandIn {
 public:
  static constexpr char kCardName[] = "AVerMedia Studio 307 Capture";
  // Wine's Smart Tee filter, which the device binds to.
  static constexpr char kFilterClass[] = "{CC58E280-8AA1-11D1-B3F1-00AA003761C5}";

  ReadyStudio307LinkStandIn();

  AverStandInScript script;

 private:
  ScopedWindowsFile settings_;
  ScopedRegistryKey device_;
};
