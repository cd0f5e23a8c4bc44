/*
 * Builds the hot-key grid on a settings page and keeps each button's two key lists behind it. The
 * grid is an owner-drawn list box under a self-painted heading window; each row's string is "
 * name\tkeys", and the part after the tab is the cell that CellText reads and Draw paints.
 * editedKeyLists_ and editedHeldLists_ hold one encoded list per button, and Shown() picks the one
 * the grid edits. Selecting a row or LearnButton arms capture on a row, and HandleKey then turns
 * each key-down sent to the grid into that row's cell and list. SetReceiver must run first, since
 * it sizes the lists and rows that every other call indexes.
 */
#include "host/settings_ui/hot_key_editor.h"

#include "config/value_encodings.h"
#include "host/base/application.h"
#include "host/base/builtin_texts.h"
#include "host/forms/dpi.h"
#include "host/forms/paint_scopes.h"
#include "host/forms/system_controls.h"
#include "host/launch/system_key_names.h"
#include "host/remote/active_receiver.h"
#include "host/settings_ui/key_capture.h"
#include "host/settings_ui/settings_ids.h"

namespace {

using namespace settings_ids;

// The grid's two columns at 96 DPI.
constexpr int kButtonColumn96 = 120;
constexpr int kKeyColumn96 = 157;

// A grid row: the button's name, a tab, the keys' text.
std::wstring RowText(const std::wstring& button, const std::wstring& keys) { return L"  " + button + L"\t" + keys; }

void DrawCell(HDC dc, RECT cell, const std::wstring& text, int background, int foreground) {
  FillRect(dc, &cell, GetSysColorBrush(background));
  FrameRect(dc, &cell, GetSysColorBrush(COLOR_BTNSHADOW));
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, GetSysColor(foreground));
  cell.left += 2;
  DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &cell,
            DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_END_ELLIPSIS);
}

// The grid's fixed heading row above the scrolling rows.
class GridHeading : public Window {
 public:
  // The bounds are 96-DPI units, as for the page's other controls.
  GridHeading(Control* parent, Bounds96 bounds) : Window("StringGrid1Heading", ControlKind::Other, parent) {
    CreateChildWindow(L"KestrumGridHeading", WS_VISIBLE, bounds);
  }
  // The two headings are also the window's text, a tab between them, for
  // screen readers and other programs that read windows.
  void SetTexts(std::wstring buttons, std::wstring keys) {
    // The caption is set before the members change, and InvalidateRect then repaints the visible
    // headings.
    SetCaption(buttons + L"\t" + keys);
    buttons_ = std::move(buttons);
    keys_ = std::move(keys);
    InvalidateRect(Handle(), nullptr, TRUE);
  }

 protected:
  // The window paints its own text, so it keeps the font sent by WM_SETFONT and hands it back on
  // WM_GETFONT. Background erasing is skipped because the two cells painted below cover the whole
  // client area. The split uses the same scaled button column as the grid rows, so the headings
  // line up with the cells.
  LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message == WM_SETFONT) {
      font_ = reinterpret_cast<HFONT>(wParam);
      return 0;
    }
    if (message == WM_GETFONT) return reinterpret_cast<LRESULT>(font_);
    if (message == WM_ERASEBKGND) return 1;
    if (message != WM_PAINT) return DefaultHandling(message, wParam, lParam);
    const PaintScope paint(Handle());
    const HDC dc = paint.get();
    const RECT& area = paint.ClientArea();
    const int split = ScaleForDpi(kButtonColumn96, WindowDpi(Handle()));
    const SelectedObject selected(dc, font_);
    DrawCell(dc, {area.left, area.top, area.left + split, area.bottom}, buttons_, COLOR_BTNFACE, COLOR_BTNTEXT);
    DrawCell(dc, {area.left + split, area.top, area.right, area.bottom}, keys_, COLOR_BTNFACE, COLOR_BTNTEXT);
    return 0;
  }

 private:
  std::wstring buttons_;
  std::wstring keys_;
  HFONT font_ = nullptr;
};

}  // namespace

// Positions are in 96-DPI units. The row height is set right after the list box exists, before any
// row is added. Save starts disabled because nothing has been edited yet.
HotKeyEditor::HotKeyEditor(Control& page, const SettingsRoot& settingsRoot, const ActiveReceiver& receiver,
                           std::function<std::string()> currentEntry)
    : settingsRoot_(settingsRoot), receiver_(receiver), currentEntry_(std::move(currentEntry)) {
  label_ = MakeLabel("Label4", &page, {280, 18, 150, 16}, L"Hot Keys:");
  heading_ = std::make_unique<GridHeading>(&page, Bounds96{276, 36, 289, 17});
  grid_ = std::make_unique<Control>("StringGrid1", ControlKind::ListBox, &page);
  grid_->CreateSystemControl(L"LISTBOX",
                             WS_VISIBLE | WS_TABSTOP | WS_VSCROLL | WS_BORDER | LBS_OWNERDRAWFIXED | LBS_HASSTRINGS |
                                 LBS_NOTIFY | LBS_NOINTEGRALHEIGHT,
                             {276, 53, 289, 177}, kHotKeyGrid);
  SetDpi(WindowDpi(grid_->Handle()));
  clearCellButton_ = MakeButton("ClearCellButton", &page, {276, 238, 92, 25}, kClearCellButton, L"&Clear cell");
  clearAllButton_ = MakeButton("ClearAllCellsButton", &page, {372, 238, 100, 25}, kClearAllButton, L"C&lear all cells");
  defaultButton_ = MakeButton("DefaultButton", &page, {476, 238, 89, 25}, kDefaultButton, L"De&fault");
  saveButton_ = MakeButton("SaveButton", &page, {276, 270, 92, 25}, kSaveButton, L"&Save");
  heldCheck_ = MakeControl("HeldKeysCheckBox", ControlKind::Button, &page, L"BUTTON",
                           WS_VISIBLE | WS_TABSTOP | BS_AUTOCHECKBOX, {440, 16, 125, 18}, kHeldKeysCheck, L"held");
  SetHeadings(CurrentTexts().buttonsHeading, CurrentTexts().keysHeading);
  SetSaveEnabled(false);
}

HotKeyEditor::~HotKeyEditor() = default;

void HotKeyEditor::SetDpi(UINT dpi) {
  dpi_ = dpi;
  // With LBS_OWNERDRAWFIXED, this one item height applies to every row.
  SendMessageW(grid_->Handle(), LB_SETITEMHEIGHT, 0, ScaleForDpi(16, dpi));
  InvalidateRect(grid_->Handle(), nullptr, TRUE);
}

void HotKeyEditor::SetHeadings(const std::wstring& buttons, const std::wstring& keys) {
  static_cast<GridHeading*>(heading_.get())->SetTexts(buttons, keys);
}

void HotKeyEditor::SetSaveEnabled(bool enabled) {
  unsaved_ = enabled;
  saveButton_->SetEnabled(enabled);
}

// Save is left out: its state follows unsaved_ alone. Disabling also disarms capture, so no key is
// taken while the grid cannot be used.
void HotKeyEditor::SetEnabled(bool enabled) {
  for (Control* control :
       {grid_.get(), clearCellButton_.get(), clearAllButton_.get(), defaultButton_.get(), heldCheck_.get()}) {
    control->SetEnabled(enabled);
  }
  if (!enabled) armed_ = false;
}

// The names are cut or padded with empty strings to buttonCount, so row i, both lists' entry i and
// button index i always match.
void HotKeyEditor::SetReceiver(const std::vector<std::wstring>& buttonNames, size_t buttonCount) {
  buttonNames_ = buttonNames;
  buttonNames_.resize(buttonCount);
  editedKeyLists_.assign(buttonCount, std::string());
  editedHeldLists_.assign(buttonCount, std::string());
  SendMessageW(grid_->Handle(), LB_RESETCONTENT, 0, 0);
  for (const std::wstring& name : buttonNames_) {
    const std::wstring row = RowText(name, L"");
    SendMessageW(grid_->Handle(), LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(row.c_str()));
  }
  captureRow_ = 0;
  armed_ = false;
}

// An out-of-range row gives LB_ERR, which yields an empty cell. The buffer has one extra character
// for the terminator. For example, "  Play\tCtrl+P" has its tab at index 6, so the result is
// "Ctrl+P"; a row with no tab gives an empty text.
std::wstring HotKeyEditor::CellText(size_t row) const {
  const LRESULT length = SendMessageW(grid_->Handle(), LB_GETTEXTLEN, row, 0);
  if (length == LB_ERR) return {};
  std::wstring text(static_cast<size_t>(length) + 1, L'\0');
  SendMessageW(grid_->Handle(), LB_GETTEXT, row, reinterpret_cast<LPARAM>(text.data()));
  text.resize(static_cast<size_t>(length));
  const size_t tab = text.find(L'\t');
  return tab == std::wstring::npos ? std::wstring() : text.substr(tab + 1);
}

// Rows past the button count are ignored. Inserting at row pushes the old string to row + 1, which
// is then deleted. Both steps move the selection and scroll position, so these are read first and
// restored afterwards.
void HotKeyEditor::SetCell(size_t row, const std::wstring& text) {
  if (row >= buttonNames_.size()) return;
  // A list box has no "replace": insert the new row, then drop the old one.
  const auto selected = static_cast<int>(SendMessageW(grid_->Handle(), LB_GETCURSEL, 0, 0));
  const auto top = SendMessageW(grid_->Handle(), LB_GETTOPINDEX, 0, 0);
  const std::wstring line = RowText(buttonNames_[row], text);
  SendMessageW(grid_->Handle(), LB_INSERTSTRING, row, reinterpret_cast<LPARAM>(line.c_str()));
  SendMessageW(grid_->Handle(), LB_DELETESTRING, row + 1, 0);
  if (selected >= 0) SendMessageW(grid_->Handle(), LB_SETCURSEL, selected, 0);
  SendMessageW(grid_->Handle(), LB_SETTOPINDEX, top, 0);
}

void HotKeyEditor::ClearHotKeys() {
  for (size_t row = 0; row < editedKeyLists_.size(); ++row) {
    // Only a non-empty cell is rewritten, which saves a delete-and-insert per row. Save's state is
    // left as it is.
    if (!CellText(row).empty()) SetCell(row, L"");
    editedKeyLists_[row].clear();
    editedHeldLists_[row].clear();
  }
}

void HotKeyEditor::ShowList() {
  std::vector<std::string>& lists = Shown();
  // A malformed list stops the showing at its row, with the error box: the
  // rows before it are shown.
  RunGuarded([&] {
    // An empty list clears its cell. Any other list is parsed and written back as text built from
    // the system's key names.
    for (size_t row = 0; row < lists.size(); ++row) {
      if (lists[row].empty()) {
        if (!CellText(row).empty()) SetCell(row, L"");
        continue;
      }
      SetCell(row, KeyListText(ParseKeyList(lists[row]), SystemKeyName));
    }
  });
}

void HotKeyEditor::ShowHotKeys(const std::string& entry) {
  SetSaveEnabled(false);
  // The loader also fills one code per button, starting at -1; they are not used here. The press
  // lists load first, then the held lists, and both replace what is in memory.
  std::vector<int32_t> unusedCodes(editedKeyLists_.size(), -1);
  settingsRoot_.LoadHotKeysByIndex(receiver_.MenuFile(), entry, editedKeyLists_, unusedCodes);
  settingsRoot_.LoadHotKeysByIndex(receiver_.MenuFile(), entry, editedHeldLists_, unusedCodes, HotKeyList::Held);
  ShowList();
}

void HotKeyEditor::SaveEditedHotKeys(const std::string& entry) {
  settingsRoot_.SaveHotKeys(receiver_.MenuFile(), entry, editedKeyLists_);
  settingsRoot_.SaveHotKeys(receiver_.MenuFile(), entry, editedHeldLists_, HotKeyList::Held);
  SetSaveEnabled(false);
}

void HotKeyEditor::SelectRow(int row) { SendMessageW(grid_->Handle(), LB_SETCURSEL, row, 0); }

void HotKeyEditor::LearnButton(int32_t buttonIndex) {
  // Ignored while the grid is disabled or for an index without a row. Focus moves to the grid
  // because HandleKey takes only keys sent to the grid.
  if (!grid_->Enabled() || buttonIndex < 0 || static_cast<size_t>(buttonIndex) >= editedKeyLists_.size()) return;
  SetFocus(grid_->Handle());
  SelectRow(buttonIndex);
  captureRow_ = static_cast<size_t>(buttonIndex);
  armed_ = true;
}

void HotKeyEditor::HandleKey(MSG& msg, bool& handled) {
  // Save is enabled for any captured key, even one that sets the same keys again.
  if (!armed_ || (msg.message != WM_KEYDOWN && msg.message != WM_SYSKEYDOWN) || msg.hwnd != grid_->Handle()) return;
  SetSaveEnabled(true);
  // The system's name of the key, for the key flags of this message.
  wchar_t name[30] = {};
  GetKeyNameTextW(static_cast<LONG>(msg.lParam), name, 30);
  // Bits 16-23 of lParam hold the scan code and bit 24 the extended-key flag. GetKeyState returns
  // a negative value while a key is down.
  const UINT scan = (static_cast<UINT>(msg.lParam) >> 16) & 0xFF;
  const bool extended = (msg.lParam & (1 << 24)) != 0;
  HeldModifiers held;
  held.Shift = GetKeyState(VK_SHIFT) < 0;
  held.Alt = GetKeyState(VK_MENU) < 0;
  held.Ctrl = GetKeyState(VK_CONTROL) < 0;
  held.Win = GetKeyState(VK_LWIN) < 0 || GetKeyState(VK_RWIN) < 0;
  const CapturedKeys captured =
      CaptureKey(static_cast<int32_t>(msg.wParam), static_cast<int32_t>(MapVirtualKeyW(scan, MAPVK_VSC_TO_VK)),
                 extended, name, held);
  // Capture stays armed, so the next key-down replaces this row's cell and list in turn.
  if (captureRow_ < Shown().size()) {
    SetCell(captureRow_, captured.Text);
    Shown()[captureRow_] = captured.List;
  }
  handled = true;  // the key reaches no control: not even F1 or an Alt accelerator
}

bool HotKeyEditor::HandleCommand(WORD id, WORD code) {
  // Returns true for each of its own ids whatever the notification code, and false for any other
  // id so the caller can route it elsewhere.
  switch (id) {
    case kHotKeyGrid:
      // Selecting a row or focusing the grid arms capture at the selected row. Losing focus
      // disarms it, so keys typed into other controls are not captured.
      if (code == LBN_SELCHANGE || code == LBN_SETFOCUS) {
        const auto row = static_cast<int>(SendMessageW(grid_->Handle(), LB_GETCURSEL, 0, 0));
        if (row >= 0) {
          captureRow_ = static_cast<size_t>(row);
          armed_ = true;
        }
      } else if (code == LBN_KILLFOCUS) {
        armed_ = false;
      }
      return true;
    case kClearCellButton:
      if (captureRow_ < Shown().size()) {
        SetCell(captureRow_, L"");
        Shown()[captureRow_].clear();
        SetSaveEnabled(true);
      }
      return true;
    case kClearAllButton:
      // The list shown: the other stays as it is.
      for (std::string& list : Shown()) list.clear();
      ShowList();
      SetSaveEnabled(true);
      return true;
    case kHeldKeysCheck:
      if (code == BN_CLICKED) {
        // Switching lists only changes which vector the grid shows and edits. Save's state stays
        // as it was.
        shown_ =
            SendMessageW(heldCheck_->Handle(), BM_GETCHECK, 0, 0) == BST_CHECKED ? HotKeyList::Held : HotKeyList::Press;
        ShowList();
      }
      return true;
    case kDefaultButton: {
      // Drops unsaved edits in both lists, then reloads the entry's stored table, which disables
      // Save. With no entry, the table stays empty and Save keeps its state.
      ClearHotKeys();
      const std::string entry = currentEntry_();
      if (!entry.empty()) ShowHotKeys(entry);
      return true;
    }
    case kSaveButton:
      SaveEditedHotKeys(currentEntry_());
      return true;
    default:
      return false;
  }
}

bool HotKeyEditor::Draw(const DRAWITEMSTRUCT& item) {
  // Items of other owner-drawn controls return false so the caller can pass them on. An itemID of
  // -1 is an empty list box's focus drawing, with nothing to paint.
  if (item.hwndItem != grid_->Handle()) return false;
  if (item.itemID == static_cast<UINT>(-1)) return true;
  const size_t row = item.itemID;
  // The name column always uses button colours. Only the keys cell shows the selection highlight.
  const int split = item.rcItem.left + ScaleForDpi(kButtonColumn96, dpi_);
  const bool selected = (item.itemState & ODS_SELECTED) != 0;
  const std::wstring name = row < buttonNames_.size() ? L"  " + buttonNames_[row] : L"";
  DrawCell(item.hDC, {item.rcItem.left, item.rcItem.top, split, item.rcItem.bottom}, name, COLOR_BTNFACE,
           COLOR_BTNTEXT);
  DrawCell(item.hDC, {split, item.rcItem.top, item.rcItem.right, item.rcItem.bottom}, CellText(row),
           selected ? COLOR_HIGHLIGHT : COLOR_WINDOW, selected ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT);
  return true;
}
