#pragma once
// The host's side of the plug-in contract (plugin_api/kestrum_plugin.h): the
// scan of the plug-in folder, the one library held at a time, and its cached
// button table.
#include <cstdint>
#include <string>
#include <vector>

#include "common/counted_name.h"
#include "host/remote/receiver_status.h"
#include "plugin_api/kestrum_plugin.h"
#include "win32/handles.h"

// Beyond the contract: a plug-in that pairs phones opens its own pairing
// window over owner; non-zero when it did.
using ShowPairingFn = int32_t(KESTRUM_CALL*)(HWND owner);
inline constexpr char kShowPairingExport[] = "ShowPairing";

class PluginHost {
 public:
  // Lists folder's libraries (folder ends in a backslash and is spelled in
  // the ANSI code page), loads every one once, keeps those with all five
  // exports and asks each its name (DriverName).
  explicit PluginHost(std::string folder);
  ~PluginHost();
  PluginHost(const PluginHost&) = delete;
  PluginHost& operator=(const PluginHost&) = delete;

  // Makes plug-in index (of ReceiverNames) the active one, caches its button
  // table and tells a plug-in that can post press phases that this host
  // takes them. False when its library can no longer be loaded, or it
  // reports more than kMaxButtonCount buttons: then no library is held and
  // the tables are empty.
  bool ActivatePlugin(size_t index);
  // One poll: the held plug-in's InitCatchDu, or false when there is none.
  bool PollPlugin();
  // The active plug-in's DriverStatus; ready for a plug-in without the
  // export, failed when none is active (its activation failed).
  ReceiverStatus DriverStatus();
  // Whether the active plug-in can pair phones (exports ShowPairing, as the
  // phone remote does), and opening its pairing window over owner.
  bool OffersPairing() const { return activated_ && entry_.showPairing != nullptr; }
  bool ShowPairing(HWND owner) const;

  CountedName ButtonName(int32_t index) const;  // empty outside the table

  const std::vector<std::string>& ReceiverNames() const { return receiverNames_; }
  int32_t ButtonCount() const { return static_cast<int32_t>(cachedCodes_.size()); }
  const std::vector<int32_t>& CachedCodes() const { return cachedCodes_; }
  bool HoldsLibrary() const { return library_ != nullptr; }
  // The active plug-in agreed to post press phases (UsePressPhases).
  bool GivesPressPhases() const { return activated_ && givesPhases_; }

 private:
  struct EntryPoints {
    InitCatchDuFn initCatchDu = nullptr;
    GetButtonsCountFn getButtonsCount = nullptr;
    GetButtonNamesFn getButtonNames = nullptr;
    GetButtonOrdersFn getButtonOrders = nullptr;
    DriverNameFn driverName = nullptr;
    ShutdownDriverFn shutdownDriver = nullptr;  // optional
    DriverStatusFn driverStatus = nullptr;      // optional
    ShowPairingFn showPairing = nullptr;        // beyond the contract: the phone remote's
    UsePressPhasesFn usePressPhases = nullptr;  // optional
  };

  // Unloads the held library, loads files_[index] and resolves its exports.
  bool LoadDriver(size_t index);
  void UnloadLibrary();

  const std::string folder_;
  // The candidates of folder_ (names without the folder), in the file
  // system's order; after the scan, those that are plug-ins, one for each
  // of receiverNames_.
  std::vector<std::string> files_;
  ModuleHandle library_;
  EntryPoints entry_;
  std::vector<std::string> receiverNames_;
  std::vector<CountedName> cachedNames_;
  std::vector<int32_t> cachedCodes_;
  bool activated_ = false;  // the held library was activated, not just scanned
  bool givesPhases_ = false;
};
