#pragma once
// The guide a new user gets at the first start (and from "Set up a
// remote..." in the settings window): four steps from the installer to a
// menu that works from the sofa. 1. choose the remote; 2. the buttons that
// steer the menu, preset where the receiver names its buttons, otherwise
// learned one press at a time; 3. programs from the Start menu, with the
// keys their buttons' names say; 4. the menu on screen, and which button
// does what. Once a receiver works, the remote steps through the guide too.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "config/settings_root.h"
#include "host/forms/check_list_box.h"
#include "host/forms/window.h"
#include "host/remote/active_receiver.h"
#include "host/remote/plugin_host.h"
#include "host/settings_ui/guide_steps.h"
#include "host/settings_ui/settings_window.h"
#include "host/settings_ui/start_menu_programs.h"
#include "win32/handles.h"

class GuideWindow : public Window {
 public:
  struct Parts {
    const SettingsRoot& settingsRoot;
    const ActiveReceiver& receiver;
    const PluginHost& plugins;
    SettingsWindow& settings;
    std::function<void()> showMenu;  // the on-screen menu, with the remote
    // The guide has gone: a menu it left on screen takes the keyboard back.
    std::function<void()> finished;
  };
  explicit GuideWindow(Parts parts);
  ~GuideWindow() override;

  // Shows the guide in front, at its first step.
  void Start();
  // The active receiver's state, as the tray tip says it.
  void ShowReceiverStatus(const std::wstring& line);
  // While the guide is in front (and before its last step, where the menu
  // has the remote) presses are its own: TakesRemotePresses says so, and
  // TakeRemotePress acts on one, answering whether it took it.
  bool TakesRemotePresses() const;
  bool TakeRemotePress(uint32_t code);

 protected:
  LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) override;

 private:
  enum Step : int { kChooseRemote, kMenuButtons, kPrograms, kTryIt };

  void ShowStep(Step step);
  void NextClick();
  void BackClick();
  void SkipClick();
  void FillReceivers();
  void ReceiverChosen();
  void PrepareMenuButtons();
  void ShowMenuButtons();
  void StoreMenuButtons();
  void FillPrograms();
  void AddTickedPrograms();
  void ShowTryIt();
  std::vector<std::string> ButtonNames() const;
  std::wstring ButtonText(int32_t index) const;
  std::wstring RoleText(size_t role) const;
  // The role a press of button index plays in the menu buttons set now.
  std::optional<size_t> RoleOf(int32_t buttonIndex) const;
  void MoveSelection(int by);
  void ApplyDpi(UINT dpi);

  Parts parts_;
  Step step_ = kChooseRemote;
  UINT dpi_ = 96;
  FontHandle font_;
  FontHandle titleFont_;
  std::unique_ptr<Control> title_;
  std::unique_ptr<Control> text_;
  std::unique_ptr<Control> receivers_;
  std::unique_ptr<Control> status_;
  std::unique_ptr<Control> lines_;
  std::unique_ptr<CheckListBox> programs_;
  std::unique_ptr<Control> backButton_;
  std::unique_ptr<Control> skipButton_;
  std::unique_ptr<Control> nextButton_;

  std::vector<size_t> receiverOrder_;  // list line -> the plug-in host's index
  std::wstring statusLine_;
  MenuButtons buttons_{-1, -1, -1, -1, -1};
  std::unique_ptr<MenuButtonLearning> learning_;  // null when the buttons were preset
  std::vector<StartMenuProgram> offered_;
};
