#pragma once
// The on-screen menu: a borderless, always-on-top window in the middle of the
// screen showing a few menu entries in large type. It also carries the tray
// icon with its pop-up menu, the poll timer and the remote-message component,
// and takes the settings' control messages. It is the application's main
// window: closing it ends the program.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "config/settings_root.h"
#include "host/forms/colours.h"
#include "host/launch/launcher.h"
#include "host/menu/displays.h"
#include "host/launch/program_replay.h"
#include "host/launch/unanswering_program.h"
#include "host/menu/menu_display.h"
#include "host/menu/menu_model.h"
#include "host/menu/menu_rows_view.h"
#include "host/menu/receiver_status_indicator.h"
#include "host/menu/key_help_window.h"
#include "host/menu/notice_window.h"
#include "host/menu/press_route.h"
#include "host/menu/tray_icon.h"
#include "host/remote/active_receiver.h"
#include "host/remote/press_router.h"
#include "host/remote/plugin_host.h"
#include "host/remote/press_timing.h"
#include "win32/handles.h"

class MenuWindow : public Window {
 public:
  // What the tray needs of the settings window.
  struct SettingsAccess {
    std::function<void()> Show;     // "Preferences..." and a left click on the icon
    std::function<bool()> Enabled;  // false while a settings dialog is open
  };
  // The settings window learning remote buttons for its lists.
  struct Learner {
    std::function<bool()> InFront;        // it is in front and takes presses
    std::function<void(uint32_t)> Learn;  // takes this press
  };

  MenuWindow(PluginHost& plugins, const SettingsRoot& settingsRoot, const ActiveReceiver& receiver,
             SettingsAccess settings);
  ~MenuWindow() override;

  void SetPolling(bool enabled);
  void SetLearner(Learner learner) { learner_ = std::move(learner); }
  // The receiver changed under a started program: its key tables were made
  // for the old receiver's codes. The replay ends; the next press brings the
  // menu back, as when the program has ended.
  void AbandonReplay();
  PressRouter& Router() { return pressRouter_; }
  const TrayIcon& Tray() const { return *tray_; }
  // How the replay learns that a started program runs above Kestrum, where
  // no key it sends arrives; the system's integrity levels unless replaced.
  void SetReplayTargetCheck(TargetCheck targetAboveUs) { replay_.Programs().SetTargetCheck(std::move(targetAboveUs)); }
  // What starts a Store app's entry; the system's activation unless replaced.
  void SetAppActivator(std::shared_ptr<AppActivator> activator) {
    replay_.Programs().SetAppActivator(std::move(activator));
  }
  // The language changed: the tray pop-up menu's two items, and the tray
  // tip from the message texts in force.
  void SetTrayMenuTexts(const std::wstring& exit, const std::wstring& preferences, const std::wstring& showMenu);
  // The tray's "Show menu": the menu on screen, with the remote.
  void ShowMenuFromTray();
  void RefreshTrayHint();
  // What shows the receiver's state; Program wires its line to the settings
  // window, receiver activation tells it of a new receiver.
  ReceiverStatusIndicator& StatusIndicator() { return *status_; }

 protected:
  LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) override;

 private:
  void BuildMenu();
  void CreateRows();
  void ShowRows();
  // Large and Full screen: the window over its display, and the rows for
  // its height; sized while hidden, or shown topmost.
  void SizeLargeMenu(const MenuPlace& place);
  void ShowLargeMenu(const MenuPlace& place);
  void PlaceLargeMenu(const MenuPlace& place, HWND after, UINT flags);
  // As many rows as the height holds at the type of the DPI, the highlight
  // kept on its entry.
  void FitRowsToHeight();
  // waitForAnswer: how long the program it comes up over may take to answer
  // before the menu offers to close it; 0 offers nothing.
  void ShowMenu(unsigned waitForAnswer = 0);
  void ShowClassicMenu(const MenuPlace& place);
  void HideMenu();
  // The program in front as the menu comes up over it; a menu already in
  // front keeps the one it came up over.
  void NoteProgramBehindMenu();
  // The "Close <program>" row first when the program behind the menu has
  // stopped answering, and gone when it has not.
  void UpdateCloseRow(unsigned waitForAnswer);
  std::string NameOfProgramBehindMenu() const;
  // The "Close <program>" row chosen: asks, then ends the program.
  void CloseProgramBehindMenu();
  bool MenuVisible() const;
  void SetDpi(UINT dpi);

  // Every remote event comes here; press_timing.h tells what it does when,
  // and press_route.h where it goes.
  void OnPress(uint32_t buttonCode, int32_t phase, HWND openBox);
  PressSituation GatherSituation(HWND openBox);
  ButtonTraits TraitsOf(const PressSituation& situation, uint32_t buttonCode) const;
  void Act(uint32_t buttonCode, PressAction action, const PressSituation& situation, HWND openBox);
  void PressTimerTick();
  void SchedulePressTimer();
  void OnMenuButton(uint32_t buttonCode);
  void OnReplayButton(uint32_t buttonCode, HotKeyList list = HotKeyList::Press);
  void OnBoxButton(HWND box, uint32_t buttonCode);
  void ReturnToMenu();
  void ShowUnreachableNotice(const std::string& entry);
  void ToggleKeyHelp();
  void HideKeyHelp();
  void SelectItem();
  void PollTimerTick();
  void OnTrayNotify(LPARAM mouseMessage);
  void AddTrayIcon();
  void Paint();
  void Close();

  PluginHost& plugins_;
  const SettingsRoot& settingsRoot_;
  const ActiveReceiver& receiver_;
  SettingsAccess settings_;
  PressRouter pressRouter_;

  int32_t activeColour_ = kDefaultActiveColour;
  int32_t passiveColour_ = kDefaultPassiveColour;
  int32_t backgroundColour_ = kDefaultBackgroundColour;
  int32_t visibleRows_ = 3;
  MenuControlCodes codes_;  // "Show keys" and "Back to the menu": none until the settings choose them
  int32_t menuDisplay_ = kMenuOnMainDisplay;
  RemoteMode mode_ = RemoteMode::Navigating;
  Learner learner_;

  MenuModel model_;
  MenuRowsView rows_{*this};
  ProgramReplay replay_;
  PressTiming pressTiming_;
  std::unique_ptr<NoticeWindow> notice_;
  std::unique_ptr<KeyHelpWindow> keyHelp_;
  std::optional<ProgramOfWindow> behindMenu_;

  BrushHandle background_;
  MenuHandle trayMenu_;
  std::unique_ptr<TrayIcon> tray_;
  std::unique_ptr<ReceiverStatusIndicator> status_;
  UINT pollInterval_ = 130;
  bool polling_ = false;
};
