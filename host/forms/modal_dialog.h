#pragma once
// A modal window of ours: a dialog frame with a title and a close box, laid
// out at its monitor's DPI, shown over its owner with the owner disabled,
// and the program's own loop while it is open. What every such window
// answers alike is answered here: OK and Cancel (the buttons IDOK and
// IDCANCEL, Enter and Esc through IsDialogMessage), the close box as
// Cancel, DM_GETDEFID naming OK as the button Enter presses, and
// WM_DPICHANGED with the layout at the new DPI, where Windows suggests.
#include <windows.h>

#include <string>

#include "host/forms/window.h"
#include "win32/handles.h"

// Disables owner (none for null) while a modal window of it is open, so that
// neither its window nor anything that asks whether it is enabled (the tray
// icon) starts a second edit. It is enabled again when the scope ends, on
// every way out, or earlier by Restore.
class OwnerDisabled {
 public:
  explicit OwnerDisabled(HWND owner);
  ~OwnerDisabled() { Restore(); }
  OwnerDisabled(const OwnerDisabled&) = delete;
  OwnerDisabled& operator=(const OwnerDisabled&) = delete;

  // Enables the owner again; once.
  void Restore();

 private:
  HWND owner_;
};

class ModalDialog : public Window {
 public:
  ~ModalDialog() override;

 protected:
  // Creates the hidden window, of class className, whose client area is
  // width96 by height96 pixels at 96 DPI.
  ModalDialog(std::string name, const wchar_t* className, int width96, int height96);

  // Shows the dialog over owner (over the screen when owner is null or
  // hidden), owner disabled, until OK or Cancel; true for OK. The owner is
  // enabled again before the dialog hides, so that Windows hands the
  // activation back to it and not to another program's window. The
  // program's end meanwhile counts as Cancel (the quit is passed on).
  bool ShowModal(HWND owner);
  // Ends ShowModal with OK.
  void Accept() { result_ = Result::Ok; }

  // The window's size, the dialog font and the controls' places for dpi;
  // the derived dialog's constructor calls it once its controls are made.
  void ApplyDpi(UINT dpi);

  // IDOK: OK at once unless the dialog checks first.
  virtual void OkClick() { Accept(); }
  // WM_COMMAND from a control other than OK and Cancel.
  virtual void ControlCommand(WORD id, WORD notification);
  // The first focus once the dialog shows.
  virtual void FocusFirstControl() = 0;
  // What else follows dpi: other fonts, list columns. The controls have
  // their new places and dialog font already.
  virtual void DpiApplied(UINT dpi);

  LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) override;

 private:
  enum class Result { Open, Ok, Cancel };

  int width96_;
  int height96_;
  FontHandle font_;
  Result result_ = Result::Open;
};
