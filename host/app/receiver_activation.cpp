#include "host/app/receiver_activation.h"

#include <windows.h>

#include "common/text.h"
#include "config/config_files.h"
#include "host/base/application.h"
#include "host/base/builtin_texts.h"
#include "host/menu/menu_messages.h"
#include "host/remote/active_receiver.h"
#include "win32/code_page.h"

namespace {
constexpr char kCurrentDriverSection[] = "Current Driver";
constexpr char kCurrentDriverKey[] = "Current Driver";
}  // namespace

ReceiverActivation::ReceiverActivation(PluginHost& plugins, SettingsWindow& settings, const SettingsRoot& settingsRoot,
                                       ActiveReceiver& receiver)
    : plugins_(plugins), settings_(settings), settingsRoot_(settingsRoot), receiver_(receiver) {}

bool ReceiverActivation::ListReceivers() {
  const auto& names = plugins_.ReceiverNames();
  if (names.empty()) return false;
  settings_.ShowReceivers(names);
  // Usually fails because the folders exist already.
  CreateDirectoryA(settingsRoot_.FullPath("Drivers").c_str(), nullptr);
  for (const std::string& name : names) {
    CreateDirectoryA(settingsRoot_.FullPath(ActiveReceiver::FolderOf(name)).c_str(), nullptr);
  }
  return true;
}

void ReceiverActivation::SelectConfiguredReceiver() {
  const std::string stored =
      settingsRoot_.ReadString(kGlobalPreferencesFile, kCurrentDriverSection, kCurrentDriverKey, "");
  const auto& names = plugins_.ReceiverNames();
  size_t selected = 0;
  for (size_t i = 0; i < names.size(); ++i) {
    if (EqualsIgnoreCase(names[i], stored)) {
      selected = i;
      break;
    }
  }
  settings_.SelectReceiver(selected);
  receiver_.Select(names[selected]);
}

void ReceiverActivation::ActivateSelectedReceiver() {
  const int selected = settings_.SelectedReceiver();
  const size_t index = selected < 0 ? 0 : static_cast<size_t>(selected);
  if (!menu_) return;
  if (activating_) {
    queued_ = index;
    return;
  }
  activating_ = true;
  settings_.SetReceiverListEnabled(false);
  Activate(index);
  while (queued_) {
    const size_t next = *queued_;
    queued_.reset();
    settings_.SelectReceiver(next);
    Activate(next);
  }
  // The new receiver's menu buttons steer the menu from now on.
  RunGuarded([&] { settings_.ApplyMenuControls(); });
  settings_.SetReceiverListEnabled(true);
  activating_ = false;
}

void ReceiverActivation::Activate(size_t index) {
  // No poll may reach a plug-in while it is swapped.
  menu_->SetPolling(false);
  // Keys replayed at a started program were chosen for the old receiver's
  // codes.
  menu_->AbandonReplay();
  const std::string name = plugins_.ReceiverNames()[index];
  if (!plugins_.ActivatePlugin(index)) {
    Application::ShowMessage(FormatOneArg(kDriverNotLoadedFormat, Widen(name)), CurrentTexts().attentionCaption,
                             MB_OK | MB_ICONWARNING);
  }
  // A failed write is reported, and the activation goes on: the receiver is
  // active whether or not the choice could be stored.
  RunGuarded(
      [&] { settingsRoot_.WriteString(kGlobalPreferencesFile, kCurrentDriverSection, kCurrentDriverKey, name); });
  receiver_.Select(name);
  menu_->StatusIndicator().ReceiverChanged();
  RunGuarded([&] { settings_.ReloadReceiverSettings(plugins_); });
  RunGuarded([&] { settings_.LoadAppearance(); });
  SendMessageW(menu_->Handle(), UM_REBUILDMENU, 0, 0);
  menu_->SetPolling(true);
}
