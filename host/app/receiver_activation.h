#pragma once
// Activation of the receiver chosen in the settings window: the plug-in is
// swapped while polling is stopped, the choice is stored, and the settings
// window and the on-screen menu are brought up to date for the new
// receiver's buttons.
#include <cstddef>
#include <optional>

#include "config/settings_root.h"
#include "host/menu/menu_window.h"
#include "host/remote/active_receiver.h"
#include "host/remote/plugin_host.h"
#include "host/settings_ui/settings_window.h"

class ReceiverActivation {
 public:
  // receiver is the start-up object's: this is the one part that changes it.
  ReceiverActivation(PluginHost& plugins, SettingsWindow& settings, const SettingsRoot& settingsRoot,
                     ActiveReceiver& receiver);
  // The on-screen menu is made after the receiver is preselected (its first
  // build reads that receiver's menu file) and before it is activated.
  void AttachMenu(MenuWindow& menu) { menu_ = &menu; }

  // Creates one folder per receiver under the settings root; false when
  // there is no receiver.
  bool ListReceivers();
  // Preselects the stored receiver, or the first one.
  void SelectConfiguredReceiver();
  // Activates the receiver selected in the settings window (the menu must
  // be attached). A plug-in may
  // show a box while it starts, and a box runs a message loop: a pick made
  // meanwhile waits until this activation is over, then runs.
  void ActivateSelectedReceiver();

 private:
  void Activate(size_t index);

  PluginHost& plugins_;
  SettingsWindow& settings_;
  const SettingsRoot& settingsRoot_;
  ActiveReceiver& receiver_;
  MenuWindow* menu_ = nullptr;
  bool activating_ = false;
  std::optional<size_t> queued_;
};
