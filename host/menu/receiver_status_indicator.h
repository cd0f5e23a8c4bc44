#pragma once
// Shows whether the active receiver can deliver presses: the tray tip's
// second line, a grey tray icon while it cannot, the one notification when a
// receiver that worked stays lost, and the same line for whoever else shows
// it (the settings window's Localization page). Asked about once a second by
// the menu window's timer, whether or not the plug-in still polls.
#include <functional>
#include <string>

#include "host/menu/tray_icon.h"
#include "host/remote/active_receiver.h"
#include "host/remote/plugin_host.h"
#include "host/remote/receiver_status.h"

class ReceiverStatusIndicator {
 public:
  static constexpr unsigned kIntervalMs = 1000;

  ReceiverStatusIndicator(PluginHost& plugins, const ActiveReceiver& receiver, TrayIcon& tray);

  // Asks the plug-in and shows what changed.
  void Refresh();
  // Another receiver is active: its status is asked now, and its losses are
  // timed afresh.
  void ReceiverChanged();
  // The language changed: the same status in the new words.
  void Retell();

  // Called with the status line whenever it changes.
  std::function<void(const std::wstring&)> OnLineChanged;

  std::wstring Line() const;
  std::wstring TrayTip() const;
  // Ready, or not yet asked: the tray icon's colour.
  bool Ready() const;
  const ReceiverStatus& Status() const { return watch_.Last(); }

 private:
  PluginHost& plugins_;
  const ActiveReceiver& receiver_;
  TrayIcon& tray_;
  ReceiverWatch watch_;
};

// The state in the words of the language in force.
const std::wstring& StateText(ReceiverState state);
