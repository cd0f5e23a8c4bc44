#pragma once
// The program's parts and the order they come and go in. Start() builds
// them as the start-up runs: the settings window first (hidden) with its
// list of languages, then the plug-in host and the receiver list, the on-screen menu with its tray icon,
// the activation of the stored receiver, the entry dialog, and last the
// preselected language. The
// destructor takes them down in reverse, so the plug-in is unloaded only
// after polling has stopped.
#include <memory>
#include <string>

#include "config/settings_root.h"
#include "host/base/application.h"
#include "host/app/receiver_activation.h"
#include "host/app/settings_folder.h"
#include "host/localization/localization.h"
#include "host/menu/menu_window.h"
#include "host/remote/active_receiver.h"
#include "host/remote/plugin_host.h"
#include "host/settings_ui/entry_dialog.h"
#include "host/settings_ui/guide_window.h"
#include "host/settings_ui/settings_window.h"

class Program {
 public:
  Program();
  ~Program();
  Program(const Program&) = delete;
  Program& operator=(const Program&) = delete;

  // False when there is no usable plug-in: the user has been told, and the
  // program must end.
  bool Start();
  // The message loop, until the on-screen menu closes.
  int RunMessageLoop();

 private:
  void Quit();
  // A settings root other than the usual one, said once start-up is done.
  void TellAboutSettingsFolder(const OpenedSettings& opened);
  // A second start asked for the settings: the settings window, or the
  // dialog that has it disabled, comes to the front.
  void BringSettingsForward();

  // Declared before the parts that hold references to them.
  std::wstring programFolder_;
  SettingsRoot settingsRoot_;
  ActiveReceiver receiver_;
  std::unique_ptr<SettingsWindow> settings_;
  std::unique_ptr<Localization> localization_;
  std::unique_ptr<PluginHost> plugins_;
  std::unique_ptr<MenuWindow> menu_;
  std::unique_ptr<ReceiverActivation> activation_;
  std::unique_ptr<EntryDialog> entryDialog_;
  std::unique_ptr<GuideWindow> guide_;
  MessageHookToken showSettingsHook_;
  bool started_ = false;
  bool endRequested_ = false;
};
