#include "host/forms/colour_box.h"

#include <commdlg.h>

#include "host/forms/colours.h"
#include "host/forms/dpi.h"
#include "win32/code_page.h"
#include "win32/handles.h"

namespace {
// These must equal colour_table's None and Default values, which SwatchOf draws as white and as
// the given default swatch instead of converting them.
constexpr int32_t kNoneValue = 0x1FFFFFFF;
constexpr int32_t kDefaultValue = 0x20000000;

std::map<std::string, std::wstring>& ColourNames() {
  static std::map<std::string, std::wstring> names;
  return names;
}

std::wstring ShownName(const std::string& key) {
  const auto found = ColourNames().find(key);
  // A missing or empty translated name falls back to the plain English name, passed through Widen.
  return found != ColourNames().end() && !found->second.empty() ? found->second : Widen(PlainColourName(key));
}
}  // namespace

// Replaces the whole map; boxes already filled keep their texts until Relabel.
void SetColourNames(std::map<std::string, std::wstring> names) { ColourNames() = std::move(names); }

ColourBox::ColourBox(std::string name, Control* parent, Bounds96 bounds, int id, const ColourBoxStyle& style,
                     COLORREF defaultSwatch)
    : Control(std::move(name), ControlKind::ComboBox, parent),
      defaultSwatch_(defaultSwatch),
      colours_(ColourBoxColours(style)) {
  CreateSystemControl(L"COMBOBOX",
                      WS_VISIBLE | WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWNLIST | CBS_OWNERDRAWFIXED | CBS_HASSTRINGS,
                      bounds, id);
  Relabel();
}

void ColourBox::Relabel() {
  SendMessageW(Handle(), CB_RESETCONTENT, 0, 0);
  const auto add = [this](const std::string& key) {
    const std::wstring text = ShownName(key);
    SendMessageW(Handle(), CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text.c_str()));
  };
  add(kCustomColourKey);
  for (const NamedColour& colour : colours_) add(colour.Name);
  // Restores the choice; at -1, before any SetColour or user choice, the field stays empty.
  SendMessageW(Handle(), CB_SETCURSEL, selected_, 0);
}

int ColourBox::ItemHeight(UINT dpi) { return ScaleForDpi(16, dpi); }

void ColourBox::SetDpi(UINT dpi) {
  // -1 is the selection field, 0 every line of the list (all alike).
  SendMessageW(Handle(), CB_SETITEMHEIGHT, static_cast<WPARAM>(-1), ItemHeight(dpi));
  SendMessageW(Handle(), CB_SETITEMHEIGHT, 0, ItemHeight(dpi));
}

int32_t ColourBox::ValueAt(int index) const {
  if (index == 0) return custom_;
  if (index < 0 || index > static_cast<int>(colours_.size())) return 0;
  return colours_[static_cast<size_t>(index - 1)].Value;
}

int32_t ColourBox::Colour() const { return ValueAt(selected_); }

void ColourBox::SetColour(int32_t value) {
  const int found = FindColour(colours_, value);
  if (found < 0) custom_ = value;
  selected_ = found < 0 ? 0 : found + 1;
  SendMessageW(Handle(), CB_SETCURSEL, selected_, 0);
  InvalidateRect(Handle(), nullptr, TRUE);
}

void ColourBox::HandleCommand(WORD code) {
  if (code != CBN_SELCHANGE) return;
  const auto index = static_cast<int>(SendMessageW(Handle(), CB_GETCURSEL, 0, 0));
  if (index == 0) {
    // Static, so the dialog's sixteen custom slots are kept between openings and shared by every
    // box in the process.
    static COLORREF customColours[16] = {};
    CHOOSECOLORW choose{};
    choose.lStructSize = sizeof choose;
    choose.hwndOwner = GetAncestor(Handle(), GA_ROOT);
    choose.rgbResult = ColourToRgb(custom_);
    choose.lpCustColors = customColours;
    choose.Flags = CC_RGBINIT | CC_FULLOPEN;
    if (!ChooseColorW(&choose)) {
      SendMessageW(Handle(), CB_SETCURSEL, selected_, 0);  // cancelled: as before
      return;
    }
    // custom_ now holds the dialog's RGB result rather than a system colour.
    custom_ = static_cast<int32_t>(choose.rgbResult);
  }
  selected_ = index;
  if (OnChange) OnChange();
}

COLORREF ColourBox::SwatchOf(int32_t value) const {
  if (value == kDefaultValue) return defaultSwatch_;
  if (value == kNoneValue) return RGB(0xFF, 0xFF, 0xFF);
  return ColourToRgb(value);
}

void ColourBox::Draw(const DRAWITEMSTRUCT& item) const {
  HDC dc = item.hDC;
  RECT area = item.rcItem;
  const bool selected = (item.itemState & ODS_SELECTED) != 0;
  FillRect(dc, &area, GetSysColorBrush(selected ? COLOR_HIGHLIGHT : COLOR_WINDOW));
  // The background is filled even when there is no line (-1), so an empty field is still painted.
  if (item.itemID == static_cast<UINT>(-1)) return;
  const int index = static_cast<int>(item.itemID);
  const int height = area.bottom - area.top;
  // The swatch is one and a half lines wide: a 16-pixel line gives a swatch of 24 by 12.
  RECT swatch{area.left + 2, area.top + 2, area.left + 2 + height * 3 / 2, area.bottom - 2};
  const BrushHandle fill(CreateSolidBrush(SwatchOf(ValueAt(index))));
  FillRect(dc, &swatch, fill.get());
  FrameRect(dc, &swatch, GetSysColorBrush(COLOR_WINDOWTEXT));
  wchar_t text[128] = {};
  SendMessageW(Handle(), CB_GETLBTEXT, index, reinterpret_cast<LPARAM>(text));
  RECT textArea{swatch.right + 4, area.top, area.right, area.bottom};
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, GetSysColor(selected ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT));
  DrawTextW(dc, text, -1, &textArea, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_END_ELLIPSIS);
}
