#pragma once
// TForm1, the on-screen menu: a borderless, always-on-top window in the
// middle of the screen showing a few menu entries in large type. It also
// carries the tray icon with its pop-up menu, the poll timer and the
// remote-message component, and takes the settings' control messages. It is
// the application's main window: closing it ends the program.
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "host/colours.h"
#include "host/du_messager.h"
#include "host/forms/auto_align_label.h"
#include "host/launcher.h"
#include "host/menu_model.h"
#include "host/plugin_host.h"
#include "host/tray_icon.h"

class TForm1 : public TWindow {
 public:
  struct Settings {
    std::function<void()> ShowSettings;      // "Preferences..." and a left click on the icon
    std::function<bool()> SettingsEnabled;   // false while a settings dialog is open
  };

  TForm1(TCurrentDriver& driver, Settings settings);
  ~TForm1() override;

  TDuMessager DuMessager1;

  void SetPolling(bool enabled);

 protected:
  LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) override;

 private:
  void FormCreate();
  void FormClose();
  void BuildMenu();
  void ShowRows();
  void ShowMenu();
  void HideMenu();
  bool MenuVisible() const;

  void DuMessager1DuMessage(uint32_t duCode);
  void EmulateKeys(uint32_t duCode);
  void SelectItem();
  void Timer1Timer();
  void TrayNotify(LPARAM mouseMessage);
  void AddTrayIcon();
  void PaintFrame();

  TCurrentDriver& driver_;
  Settings settings_;

  int32_t ActiveColor = clNavy;
  int32_t PassiveColor = clSkyBlue;
  int32_t VisibleRows = 3;
  int32_t UpCode = 35;
  int32_t DownCode = 33;
  int32_t SelectCode = 34;
  int32_t HideShowCode = 28;

  TMenuModel model_;
  std::vector<std::unique_ptr<TAutoAlignLabel>> MenuRows;
  TLauncher launcher_;

  FontHandle rowFont_;
  BrushHandle background_;
  int32_t backgroundColour_ = clCream;
  MenuHandle PopupMenu1;
  std::unique_ptr<TTrayIcon> tray_;
  UINT timerInterval_ = 130;
  bool polling_ = false;
};
