/*
 * Shows the given programs in a modal report list view, one row per program with its icon, name
 * and path, and a tick box for each. Each row's item data holds the program's index in programs_.
 * Run can therefore map the rows ticked after OK back to the StartMenuProgram values, wherever the
 * rows ended up. Columns and controls are laid out for 96 DPI and resized once the window's DPI is
 * applied.
 */
#include "host/settings_ui/start_menu_dialog.h"

#include <commctrl.h>

#include "host/base/builtin_texts.h"
#include "host/forms/dpi.h"
#include "host/forms/system_controls.h"
#include "host/settings_ui/settings_ids.h"
#include "host/settings_ui/start_menu_shortcuts.h"
#include "win32/code_page.h"

namespace {
using namespace settings_ids;
// The client area at 96 DPI.
constexpr int kWidth96 = 562;
constexpr int kHeight96 = 400;
// The column widths at 96 DPI; DpiApplied rescales them from these values.
constexpr int kNameColumn96 = 200;
constexpr int kPathColumn96 = 320;
}  // namespace

StartMenuDialog::StartMenuDialog(std::vector<StartMenuProgram> programs)
    : ModalDialog("FormStartMenu", L"TFormStartMenu", kWidth96, kHeight96), programs_(std::move(programs)) {
  const MessageTexts& texts = CurrentTexts();
  SetCaption(texts.startMenuTitle);
  // The system's icons are shared: the list must not destroy them.
  list_ = MakeControl("StartMenuList", ControlKind::Other, this, WC_LISTVIEWW,
                      WS_TABSTOP | LVS_REPORT | LVS_SHOWSELALWAYS | LVS_SHAREIMAGELISTS, {8, 8, 546, 352},
                      kStartMenuList, L"", WS_EX_CLIENTEDGE);
  okButton_ = MakeControl("StartMenuOk", ControlKind::Button, this, L"BUTTON", WS_TABSTOP | BS_DEFPUSHBUTTON,
                          {392, 367, 78, 25}, IDOK, texts.startMenuOk.c_str());
  cancelButton_ = MakeControl("StartMenuCancel", ControlKind::Button, this, L"BUTTON", WS_TABSTOP | BS_PUSHBUTTON,
                              {476, 367, 78, 25}, IDCANCEL, texts.startMenuCancel.c_str());
  HWND list = list_->Handle();
  // The tick boxes come from LVS_EX_CHECKBOXES and are read back in Run with
  // ListView_GetCheckState; no row starts ticked.
  ListView_SetExtendedListViewStyle(list, LVS_EX_CHECKBOXES | LVS_EX_FULLROWSELECT | LVS_EX_DOUBLEBUFFER);
  ListView_SetImageList(list, SmallSystemIcons(), LVSIL_SMALL);
  LVCOLUMNW column{};
  column.mask = LVCF_TEXT | LVCF_WIDTH;
  column.cx = kNameColumn96;
  // The column struct wants a non-const pointer, but inserting only reads the text.
  column.pszText = const_cast<wchar_t*>(texts.startMenuProgram.c_str());
  ListView_InsertColumn(list, 0, &column);
  column.cx = kPathColumn96;
  column.pszText = const_cast<wchar_t*>(texts.startMenuPath.c_str());
  ListView_InsertColumn(list, 1, &column);
  FillList();
  // Runs last, after both columns exist, because DpiApplied sets the widths of columns 0 and 1.
  ApplyDpi(WindowDpi(Handle()));
}

StartMenuDialog::~StartMenuDialog() = default;

void StartMenuDialog::FillList() {
  HWND list = list_->Handle();
  for (size_t i = 0; i < programs_.size(); ++i) {
    const std::wstring name = Widen(programs_[i].Name);
    const std::wstring path = Widen(programs_[i].Target);
    LVITEMW item{};
    item.mask = LVIF_TEXT | LVIF_IMAGE | LVIF_PARAM;
    // Rows are inserted at position i, in the order of programs_; lParam keeps i for Run.
    item.iItem = static_cast<int>(i);
    item.pszText = const_cast<wchar_t*>(name.c_str());
    // A negative icon index means the caller had none, so the row shows no image.
    item.iImage = programs_[i].Icon >= 0 ? programs_[i].Icon : I_IMAGENONE;
    item.lParam = static_cast<LPARAM>(i);
    const int at = ListView_InsertItem(list, &item);
    // The path goes into column 1 of the row actually inserted, using the returned position; a
    // failed insert gets no path.
    if (at >= 0) ListView_SetItemText(list, at, 1, const_cast<wchar_t*>(path.c_str()));
  }
  // The first row gets focus and selection, so the keyboard starts at the top.
  if (!programs_.empty()) ListView_SetItemState(list, 0, LVIS_FOCUSED | LVIS_SELECTED, LVIS_FOCUSED | LVIS_SELECTED);
}

void StartMenuDialog::DpiApplied(UINT dpi) {
  ListView_SetColumnWidth(list_->Handle(), 0, ScaleForDpi(kNameColumn96, dpi));
  ListView_SetColumnWidth(list_->Handle(), 1, ScaleForDpi(kPathColumn96, dpi));
}

void StartMenuDialog::FocusFirstControl() { SetFocus(list_->Handle()); }

std::optional<std::vector<StartMenuProgram>> StartMenuDialog::Run(HWND owner) {
  // On Cancel or close, nothing is returned; the list is read only after OK.
  if (!ShowModal(owner)) return std::nullopt;

  std::vector<StartMenuProgram> ticked;
  HWND list = list_->Handle();
  const int count = ListView_GetItemCount(list);
  for (int i = 0; i < count; ++i) {
    if (!ListView_GetCheckState(list, i)) continue;
    LVITEMW item{};
    item.mask = LVIF_PARAM;
    item.iItem = i;
    // The row's lParam is taken as an index into programs_, and one outside it is skipped.
    if (ListView_GetItem(list, &item) && static_cast<size_t>(item.lParam) < programs_.size()) {
      ticked.push_back(programs_[static_cast<size_t>(item.lParam)]);
    }
  }
  // An OK with nothing ticked gives an empty vector, which is not the same as nullopt.
  return ticked;
}
