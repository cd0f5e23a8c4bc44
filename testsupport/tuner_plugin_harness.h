#pragma once
// Windows test helpers for the tuner-card plug-ins and their AVerTV
// stand-ins: a plug-in loaded by full path, a window that collects the
// "DU_Message" broadcasts, the stand-ins' script folder, and registry and
// Windows-folder entries that are removed again when the test ends.
#include <windows.h>

#include <cstdint>
#include <string>
#include <vector>

#include "plugin_api/kestrum_plugin.h"
#include "testsupport/temp_dir.h"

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
  void Unload();

 private:
  HMODULE module_ = nullptr;
  InitCatchDuFn initCatchDu_ = nullptr;
  GetButtonsCountFn getButtonsCount_ = nullptr;
  GetButtonNamesFn getButtonNames_ = nullptr;
  GetButtonOrdersFn getButtonOrders_ = nullptr;
  DriverNameFn driverName_ = nullptr;
};

// A hidden top-level window, so it gets a copy of every broadcast, that
// keeps the codes of the "DU_Message" posts it receives.
class DuMessageCollector {
 public:
  DuMessageCollector();
  ~DuMessageCollector();
  DuMessageCollector(const DuMessageCollector&) = delete;
  DuMessageCollector& operator=(const DuMessageCollector&) = delete;

  // The codes posted so far and not yet taken. A marker posted to this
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
  // Queues raw words behind any still waiting.
  void QueueRawWords(const std::vector<uint32_t>& words) const;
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

// Adds a folder to the system's library search for bare names while the
// object lives (SetDllDirectory), standing in for a vendor's folder on the
// search path.
class ExtraDllFolder {
 public:
  explicit ExtraDllFolder(const std::string& folder) { SetDllDirectoryA(folder.c_str()); }
  ~ExtraDllFolder() { SetDllDirectoryA(nullptr); }
  ExtraDllFolder(const ExtraDllFolder&) = delete;
  ExtraDllFolder& operator=(const ExtraDllFolder&) = delete;
};

// How many logged calls start with prefix.
size_t CountCallsStartingWith(const std::vector<std::string>& calls, const std::string& prefix);
