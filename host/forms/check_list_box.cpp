/*
 * Turns a system list box into lines with tick boxes: each line's item data holds its tick (1 or
 * 0), Draw paints the box column and the text when the parent forwards WM_DRAWITEM, and a window
 * subclass turns box-column clicks and the space bar into FlipCheck, the one path that raises
 * OnClickCheck.
 */
#include "host/forms/check_list_box.h"

#include <commctrl.h>
#include <windowsx.h>

#include "host/base/application.h"
#include "host/forms/dpi.h"

CheckListBox::CheckListBox(std::string name, Control* parent, Bounds96 bounds, int id)
    : Control(std::move(name), ControlKind::ListBox, parent) {
  // Owner-drawn lines reach Draw through the parent; LBS_HASSTRINGS keeps the texts in the list so
  // that Text can read them back.
  CreateSystemControl(L"LISTBOX",
                      WS_VISIBLE | WS_TABSTOP | WS_VSCROLL | WS_BORDER | LBS_OWNERDRAWFIXED | LBS_HASSTRINGS |
                          LBS_NOTIFY | LBS_NOINTEGRALHEIGHT,
                      bounds, id, WS_EX_CLIENTEDGE);
  SetDpi(WindowDpi(Handle()));
  SetWindowSubclass(Handle(), SubclassProc, 1, reinterpret_cast<DWORD_PTR>(this));
}

CheckListBox::~CheckListBox() {
  // Removed here because the base destructor destroys the window afterwards, and messages sent
  // then must not reach SubclassProc with this object half gone.
  if (Handle()) RemoveWindowSubclass(Handle(), SubclassProc, 1);
}

int CheckListBox::Count() const { return static_cast<int>(SendMessageW(Handle(), LB_GETCOUNT, 0, 0)); }

int CheckListBox::Add(const std::wstring& text, bool checked) {
  const auto index = static_cast<int>(SendMessageW(Handle(), LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text.c_str())));
  SendMessageW(Handle(), LB_SETITEMDATA, index, checked ? 1 : 0);
  return index;
}

void CheckListBox::Clear() { SendMessageW(Handle(), LB_RESETCONTENT, 0, 0); }

void CheckListBox::Remove(int index) { SendMessageW(Handle(), LB_DELETESTRING, index, 0); }

std::wstring CheckListBox::Text(int index) const {
  const LRESULT length = SendMessageW(Handle(), LB_GETTEXTLEN, index, 0);
  if (length == LB_ERR) return {};
  // One extra place for the terminating zero that LB_GETTEXT writes, dropped again after the copy.
  std::wstring text(static_cast<size_t>(length) + 1, L'\0');
  SendMessageW(Handle(), LB_GETTEXT, index, reinterpret_cast<LPARAM>(text.data()));
  text.resize(static_cast<size_t>(length));
  return text;
}

void CheckListBox::SetText(int index, const std::wstring& text) {
  // A list box has no "replace": insert the new line, then drop the old one.
  const bool checked = Checked(index);
  const bool selected = Selected() == index;
  // The new line starts with item data 0, and the selection can go with the deleted line, so the
  // tick and selection saved above are set again.
  SendMessageW(Handle(), LB_INSERTSTRING, index, reinterpret_cast<LPARAM>(text.c_str()));
  SendMessageW(Handle(), LB_DELETESTRING, index + 1, 0);
  SendMessageW(Handle(), LB_SETITEMDATA, index, checked ? 1 : 0);
  if (selected) Select(index);
}

bool CheckListBox::Checked(int index) const {
  const LRESULT data = SendMessageW(Handle(), LB_GETITEMDATA, index, 0);
  return data != LB_ERR && data != 0;
}

void CheckListBox::SetChecked(int index, bool checked) {
  SendMessageW(Handle(), LB_SETITEMDATA, index, checked ? 1 : 0);
  RECT item;
  if (SendMessageW(Handle(), LB_GETITEMRECT, index, reinterpret_cast<LPARAM>(&item)) != LB_ERR) {
    InvalidateRect(Handle(), &item, TRUE);
  }
}

int CheckListBox::Selected() const { return static_cast<int>(SendMessageW(Handle(), LB_GETCURSEL, 0, 0)); }

void CheckListBox::Select(int index) { SendMessageW(Handle(), LB_SETCURSEL, index, 0); }

void CheckListBox::SetDpi(UINT dpi) {
  dpi_ = dpi;
  // 17 pixels at 96 DPI, so 34 at 192.
  SendMessageW(Handle(), LB_SETITEMHEIGHT, 0, ScaleForDpi(17, dpi));
  InvalidateRect(Handle(), nullptr, TRUE);
}

int CheckListBox::BoxWidth() const { return ScaleForDpi(16, dpi_); }

void CheckListBox::FlipCheck(int index) {
  // Drops -1 (space with no selection); the tick changes before the handler runs, so OnClickCheck
  // reads the new state through Checked.
  if (index < 0 || index >= Count()) return;
  SetChecked(index, !Checked(index));
  if (OnClickCheck) {
    RunGuarded([&] { OnClickCheck(index); });
  }
}

void CheckListBox::Draw(const DRAWITEMSTRUCT& item) const {
  if (item.itemID == static_cast<UINT>(-1)) return;
  HDC dc = item.hDC;
  RECT area = item.rcItem;
  const bool selected = (item.itemState & ODS_SELECTED) != 0;
  const int box = BoxWidth();
  RECT boxArea{area.left, area.top, area.left + box, area.bottom};
  FillRect(dc, &boxArea, GetSysColorBrush(COLOR_WINDOW));
  // The tick is the box column inset by 2 on each side and centred: at 96 DPI a 12-pixel square in
  // a 17-pixel line, its top 2 below the line's.
  RECT tick{boxArea.left + 2, area.top + (area.bottom - area.top - (box - 4)) / 2, boxArea.right - 2, 0};
  tick.bottom = tick.top + (box - 4);
  DrawFrameControl(dc, &tick, DFC_BUTTON,
                   DFCS_BUTTONCHECK | DFCS_FLAT | (Checked(static_cast<int>(item.itemID)) ? DFCS_CHECKED : 0));
  RECT textArea{area.left + box, area.top, area.right, area.bottom};
  FillRect(dc, &textArea, GetSysColorBrush(selected ? COLOR_HIGHLIGHT : COLOR_WINDOW));
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, GetSysColor(selected ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT));
  const std::wstring text = Text(static_cast<int>(item.itemID));
  textArea.left += 2;
  DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &textArea,
            DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_END_ELLIPSIS);
  if (item.itemState & ODS_FOCUS) DrawFocusRect(dc, &textArea);
}

LRESULT CALLBACK CheckListBox::SubclassProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR,
                                            DWORD_PTR context) {
  auto* self = reinterpret_cast<CheckListBox*>(context);
  switch (message) {
    case WM_LBUTTONDOWN: {
      // Default handling runs first, so the clicked line is already selected when its tick flips;
      // its result is returned unchanged.
      const LRESULT result = DefSubclassProc(hwnd, message, wParam, lParam);
      // lParam is in the list's client coordinates, so an x below BoxWidth means the tick column;
      // clicks on the text only select.
      const LRESULT hit = SendMessageW(hwnd, LB_ITEMFROMPOINT, 0, lParam);
      // The high word is set when the point lies below the last line.
      if (HIWORD(hit) == 0 && GET_X_LPARAM(lParam) < self->BoxWidth()) self->FlipCheck(LOWORD(hit));
      return result;
    }
    case WM_KEYDOWN:
      if (wParam == VK_SPACE) {
        // Consumed, so the list's own key handling never sees the space.
        self->FlipCheck(self->Selected());
        return 0;
      }
      break;
    case WM_CHAR:
      if (wParam == L' ') return 0;  // no search for a line starting with a blank
      break;
    default:
      break;
  }
  return DefSubclassProc(hwnd, message, wParam, lParam);
}
