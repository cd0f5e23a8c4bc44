#pragma once
// The settings window's "Additional" page: the menu's three colours with a
// live sample, the remote buttons that steer the menu and show a started
// program's keys, the number of rows and the polling speed. Every change is
// stored at once and sent to the on-screen menu; the loaders bring the
// stored values back.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "config/settings_root.h"
#include "host/forms/centred_label.h"
#include "host/forms/colour_box.h"
#include "host/forms/window.h"
#include "host/remote/active_receiver.h"
#include "host/settings_ui/menu_display_choice.h"
#include "host/settings_ui/long_press_choice.h"
#include "host/settings_ui/menu_size_choice.h"
#include "win32/handles.h"

// The sample: the menu's background, its active row's colour in the
// caption, its other rows' colour in the label below.
class SamplePanel : public Window {
 public:
  SamplePanel(Control* parent, Bounds96 bounds);

  void SetColours(COLORREF background, COLORREF active, COLORREF passive);
  void SetDpi(UINT dpi);
  // Large and Full screen show the menu in miniature on its display.
  void SetMenuSize(MenuSize size);
  // The caption is painted by the panel itself: a new one is drawn at once.
  void SetCaption(const std::wstring& caption) override;

 protected:
  LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) override;

 private:
  void Paint();

  BrushHandle background_;
  COLORREF backgroundColour_;
  COLORREF activeColour_;
  COLORREF passiveColour_;
  MenuSize menuSize_ = MenuSize::Classic;
  FontHandle captionFont_;
  std::unique_ptr<CentredLabel> passiveLabel_;
};

class AppearancePage {
 public:
  // The buttons of receiver are stored in its preferences file.
  AppearancePage(Control& page, const SettingsRoot& settingsRoot, const ActiveReceiver& receiver);

  void SetMenuWindow(HWND menu) {
    menu_ = menu;
    menuDisplay_->SetMenuWindow(menu);
    menuSize_->SetMenuWindow(menu);
    longPress_->SetMenuWindow(menu);
  }
  // The texts of the lists, after a language was applied.
  void RefillDisplayList() {
    menuDisplay_->Refill();
    menuSize_->Refill();
    for (ColourBox* box : {background_.get(), active_.get(), passive_.get()}) box->Relabel();
  }
  void SetDpi(UINT dpi);
  // The control lists, refilled with the active receiver's button names and
  // codes (by index).
  void FillControlLists(const std::vector<std::wstring>& buttonNames, std::vector<int32_t> buttonCodes);

  void ApplyColours();
  void ApplyMenuControls();
  void ApplySpeedAndRows();
  void LoadAppearance();

  // A remote press while the settings window is in front: with one of the
  // control lists focused, the pressed button (by index, -1 for none of the
  // receiver's) is chosen there. False when no list has the focus.
  bool LearnButton(HWND focused, int32_t buttonIndex);

  // WM_COMMAND, WM_HSCROLL and WM_DRAWITEM of the page's controls; true when
  // the message was one of theirs.
  bool HandleCommand(WORD id, WORD code);
  // code: the slider's notification code (the low word of WM_HSCROLL's wParam).
  bool HandleScroll(HWND from, WORD code);
  bool Draw(const DRAWITEMSTRUCT& item);

 private:
  bool LoadColours();
  bool LoadMenuControls();
  bool LoadOthers();
  int32_t CodeOf(int index) const;

  const SettingsRoot& settingsRoot_;
  const ActiveReceiver& receiver_;
  HWND menu_ = nullptr;
  std::vector<int32_t> buttonCodes_;
  std::vector<std::unique_ptr<Control>> labels_;
  std::unique_ptr<Control> colourGroup_;
  std::unique_ptr<Control> controlsGroup_;
  std::unique_ptr<ColourBox> background_;
  std::unique_ptr<ColourBox> active_;
  std::unique_ptr<ColourBox> passive_;
  std::unique_ptr<SamplePanel> sample_;
  std::unique_ptr<Control> controlLists_[6];  // up, down, select, hide/show, "Show keys", "Back to the menu"
  std::unique_ptr<Control> rowCount_;
  std::unique_ptr<Control> speed_;
  std::unique_ptr<MenuDisplayChoice> menuDisplay_;
  std::unique_ptr<MenuSizeChoice> menuSize_;
  std::unique_ptr<LongPressChoice> longPress_;
  int32_t appliedSpeed_ = -1;  // the position last stored and sent
};
