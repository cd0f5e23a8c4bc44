/*
 * Turns a MenuModel into windows: one MenuRow per model row, and in Large and Full screen also a
 * position line and one icon for every entry. Build makes the windows and calls LayOut; LayOut
 * places them for the current client size; Show gives each row its entry's text, icon and
 * highlight. SetDpi remakes the Classic font at once and marks the Large fonts stale, so LayOut
 * remakes them the next time it runs. Without entries no windows exist, and LayOut and Show then
 * do nothing.
 */
#include "host/menu/menu_rows_view.h"

#include <algorithm>

#include "host/forms/fonts.h"
#include "win32/code_page.h"

namespace {

// Classic's rows: the menu's type at 40 points.
constexpr int kClassicMenuPoints = 40;

HFONT MakeFont(int height, int weight, const wchar_t* face, DWORD family) {
  // A negative height asks for a character height in pixels, not a cell height.
  return CreateFontW(-height, 0, 0, 0, weight, FALSE, FALSE, FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
                     CLIP_DEFAULT_PRECIS, CLEARTYPE_QUALITY, DEFAULT_PITCH | family, face);
}

}  // namespace

void MenuRowsView::SetDpi(UINT dpi) {
  dpi_ = dpi;
  classicFont_.reset(MakeMenuFont(PointsAtDpi(kClassicMenuPoints, dpi)));
  // Zero cannot equal the layout's type height, so the next Large LayOut makes both fonts anew for
  // this DPI.
  largeFontHeight_ = 0;  // made for the layout when the rows are placed
}

SIZE MenuRowsView::ClientSize() const {
  RECT client{};
  GetClientRect(menu_.Handle(), &client);
  return {client.right, client.bottom};
}

LargeMenuLayout MenuRowsView::LargeLayout(int32_t entries) const {
  const SIZE client = ClientSize();
  return LayOutLargeMenu(client.cx, client.cy, dpi_, entries);
}

int32_t MenuRowsView::RowsToShow(int32_t visibleRows) const {
  if (size_ == MenuSize::Classic) return visibleRows;
  // Asks the layout with a single entry, which is enough to learn how many rows the menu's height
  // holds.
  return LargeLayout(1).rowsThatFit;
}

void MenuRowsView::Build(const MenuModel& model, const std::function<std::wstring(const std::string&)>& programOf) {
  Clear();
  // No entries: no rows, position line or icons, so LayOut and Show find nothing to work on.
  if (model.MenuItemCount() == 0) return;
  for (int32_t i = 0; i < model.RowCount(); ++i) {
    rows_.push_back(std::make_unique<MenuRow>("MenuRow" + std::to_string(i + 1), &menu_));
  }
  if (size_ != MenuSize::Classic) {
    position_ = std::make_unique<MenuPositionLine>("MenuPosition", &menu_);
    iconSize_ = LargeLayout(model.MenuItemCount()).iconSize;
    for (int32_t entry = 0; entry < model.MenuItemCount(); ++entry) {
      // Icons for every entry, not only the visible ones, so scrolling needs no loading; Show
      // picks them by the entry a row shows.
      icons_.push_back(LoadEntryIcon(programOf(model.Title(entry)), iconSize_));
    }
  }
  LayOut(model);
}

void MenuRowsView::LayOut(const MenuModel& model) {
  if (rows_.empty()) return;
  if (size_ == MenuSize::Classic) {
    // Placed twice: first at the top, so that each row takes its height from the font, then at the
    // evenly spaced tops worked out from the first row's height.
    for (auto& row : rows_) row->PlaceClassic(classicFont_.get(), 0);
    const std::vector<int32_t> tops =
        MenuModel::RowTops(ClientSize().cy, rows_.front()->Height(), static_cast<int32_t>(rows_.size()));
    for (size_t i = 0; i < rows_.size(); ++i) rows_[i]->PlaceClassic(classicFont_.get(), tops[i]);
    return;
  }
  const LargeMenuLayout layout = LargeLayout(model.MenuItemCount());
  // Fonts are made again only when the type height changes, not on every resize.
  if (largeFontHeight_ != layout.typeHeight) {
    largeFontHeight_ = layout.typeHeight;
    largeFont_.reset(MakeFont(layout.typeHeight, FW_SEMIBOLD, L"Segoe UI", FF_SWISS));
    positionFont_.reset(MakeFont(layout.positionHeight, FW_NORMAL, L"Segoe UI", FF_SWISS));
  }
  for (size_t i = 0; i < rows_.size(); ++i) {
    // More rows than the layout holds only between a resize and the
    // model's rebuild: they stand on the last place until then.
    const PixelRect& bounds = layout.rows.empty() ? PixelRect{} : layout.rows[std::min(i, layout.rows.size() - 1)];
    rows_[i]->PlaceLarge(largeFont_.get(), bounds, layout.icon, layout.text);
  }
  position_->Place(positionFont_.get(), layout.positionLine);
}

void MenuRowsView::Show(const MenuModel& model, const MenuColours& colours, const std::wstring& positionPattern) {
  const auto& rows = model.Rows();
  // Stops at whichever of model rows and row windows is shorter.
  for (size_t i = 0; i < rows.size() && i < rows_.size(); ++i) {
    const auto entry = static_cast<size_t>(rows[i].Entry);
    // An entry of -1 turns into a very large size_t and fails this test, so it gets no icon;
    // Classic has no icons at all.
    const HICON icon = entry < icons_.size() ? icons_[entry].shown : nullptr;
    rows_[i]->Show(Widen(rows[i].Text), icon, rows[i].Highlighted, colours);
  }
  if (position_) {
    position_->Show(PositionLine(positionPattern, model.SelectedEntry(), model.MenuItemCount()), colours.passive,
                    colours.background);
  }
}

void MenuRowsView::Clear() {
  rows_.clear();
  position_.reset();
  icons_.clear();
}
