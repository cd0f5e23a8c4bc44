/*
 * Builds system controls as visible children at 96-DPI bounds, with the caption set after
 * creation, and lets our own painted controls take the background their parent gives its labels.
 */
#include "host/forms/system_controls.h"

std::unique_ptr<Control> MakeControl(const char* name, ControlKind kind, Control* parent, const wchar_t* windowClass,
                                     DWORD style, Bounds96 bounds, int id, const wchar_t* caption, DWORD exStyle) {
  auto control = std::make_unique<Control>(name, kind, parent);
  control->CreateSystemControl(windowClass, WS_VISIBLE | style, bounds, id, exStyle);
  control->SetCaption(caption);
  return control;
}

std::unique_ptr<Control> MakeLabel(const char* name, Control* parent, Bounds96 bounds, const wchar_t* caption) {
  return MakeControl(name, ControlKind::Label, parent, L"STATIC", SS_LEFT, bounds, 0, caption);
}

std::unique_ptr<Control> MakeButton(const char* name, Control* parent, Bounds96 bounds, int id,
                                    const wchar_t* caption) {
  // Buttons are tab stops with the given id; labels and group boxes get id 0 and no WS_TABSTOP.
  return MakeControl(name, ControlKind::Button, parent, L"BUTTON", WS_TABSTOP | BS_PUSHBUTTON, bounds, id, caption);
}

std::unique_ptr<Control> MakeGroup(const char* name, Control* parent, Bounds96 bounds, const wchar_t* caption) {
  return MakeControl(name, ControlKind::GroupBox, parent, L"BUTTON", BS_GROUPBOX, bounds, 0, caption);
}

void FillWithParentBackground(HWND window, HDC dc, const RECT& area) {
  // Asks the parent as if this window were a static control; when the parent returns no brush, the
  // dialog face colour fills instead.
  auto background = reinterpret_cast<HBRUSH>(SendMessageW(
      GetParent(window), WM_CTLCOLORSTATIC, reinterpret_cast<WPARAM>(dc), reinterpret_cast<LPARAM>(window)));
  FillRect(dc, &area, background ? background : GetSysColorBrush(COLOR_BTNFACE));
}
