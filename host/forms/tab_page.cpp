/*
 * Each page inserts its tab with empty text when it is made and raises itself above the tab
 * control; SetCaption then sets both the page's window text and that tab's text, found by the same
 * index.
 */
#include "host/forms/tab_page.h"

#include <commctrl.h>

TabPage::TabPage(std::string name, Control* form, HWND tabControl, int index, Bounds96 pageArea)
    : Page(std::move(name), ControlKind::Page, form, pageArea), tabControl_(tabControl), index_(index) {
  TCITEMW item{};
  item.mask = TCIF_TEXT;
  item.pszText = const_cast<wchar_t*>(L"");
  SendMessageW(tabControl_, TCM_INSERTITEMW, index_, reinterpret_cast<LPARAM>(&item));
  // Above the tab control, which would otherwise paint over the page.
  SetWindowPos(Handle(), HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
}

void TabPage::SetCaption(const std::wstring& caption) {
  Page::SetCaption(caption);
  TCITEMW item{};
  item.mask = TCIF_TEXT;
  item.pszText = const_cast<wchar_t*>(caption.c_str());
  SendMessageW(tabControl_, TCM_SETITEMW, index_, reinterpret_cast<LPARAM>(&item));
}
