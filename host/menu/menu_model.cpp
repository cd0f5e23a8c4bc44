/*
 * Keeps the menu's entries and a window of rows onto them. Each entry records the row it is bound
 * to, and each row its entry, text and highlight. Build binds the first rows in order. CursorDown
 * and CursorUp move the selection and, at the bottom or top row, rebind every row to scroll.
 */
#include "host/menu/menu_model.h"

#include <algorithm>

void MenuModel::Clear() {
  items_.clear();
  rows_.clear();
  selected_ = -1;
  hasLeadRow_ = false;
}

void MenuModel::Build(const std::vector<std::string>& titles, int32_t visibleRows) {
  Clear();
  visibleRows_ = visibleRows;
  if (titles.empty()) return;
  items_.reserve(titles.size());
  for (const std::string& title : titles) items_.push_back(Entry{title, -1});
  // At least one row, even for a visibleRows of zero or below.
  const int32_t rowCount = std::max<int32_t>(1, std::min<int32_t>(MenuItemCount(), visibleRows));
  rows_.resize(static_cast<size_t>(rowCount));
  for (int32_t k = 0; k < rowCount; ++k) BindToRow(k, k);
  Select(0);
}

void MenuModel::ChangeRowCount(int32_t visibleRows) {
  // Build resets the selection and the lead flag, so both are saved first. The selection is then
  // restored by stepping down from entry 0, which also scrolls the rows to show it.
  const int32_t selected = selected_;
  const bool lead = hasLeadRow_;
  std::vector<std::string> titles;
  for (const Entry& entry : items_) titles.push_back(entry.Title);
  Build(titles, visibleRows);
  hasLeadRow_ = lead;
  for (int32_t k = 0; k < selected; ++k) CursorDown();
}

void MenuModel::SetLeadRow(const std::optional<std::string>& text) {
  if (!text && !hasLeadRow_) return;
  std::vector<std::string> titles;
  // The old lead row, if any, is dropped before the new one goes first, so at most one lead row
  // stands.
  for (size_t i = hasLeadRow_ ? 1 : 0; i < items_.size(); ++i) titles.push_back(items_[i].Title);
  if (text) titles.insert(titles.begin(), *text);
  Build(titles, visibleRows_);
  hasLeadRow_ = text.has_value();
}

const std::string& MenuModel::SelectedTitle() const {
  static const std::string none;
  return selected_ < 0 ? none : items_[static_cast<size_t>(selected_)].Title;
}

void MenuModel::BindToRow(int32_t entry, int32_t row) {
  items_[static_cast<size_t>(entry)].Row = row;
  rows_[static_cast<size_t>(row)].Text = items_[static_cast<size_t>(entry)].Title;
  rows_[static_cast<size_t>(row)].Entry = entry;
}

void MenuModel::Select(int32_t entry) {
  // selected_ is -1 after Clear, so the first Select has no highlight to clear.
  if (selected_ >= 0) rows_[static_cast<size_t>(items_[static_cast<size_t>(selected_)].Row)].Highlighted = false;
  selected_ = entry;
  rows_[static_cast<size_t>(items_[static_cast<size_t>(entry)].Row)].Highlighted = true;
}

void MenuModel::CursorDown() {
  if (items_.empty()) return;
  const int32_t sel = selected_;
  const int32_t bottom = RowCount() - 1;
  if (items_[static_cast<size_t>(sel)].Row == bottom) {
    // The bottom row gets the entry after sel, the rows above sel and its
    // predecessors.
    int32_t q = Next(sel);
    for (int32_t k = 0; k < RowCount(); ++k) {
      BindToRow(q, bottom - k);
      q = Prev(q);
    }
  }
  Select(Next(sel));
}

void MenuModel::CursorUp() {
  if (items_.empty()) return;
  const int32_t sel = selected_;
  if (items_[static_cast<size_t>(sel)].Row == 0) {
    int32_t q = Prev(sel);
    for (int32_t k = 0; k < RowCount(); ++k) {
      BindToRow(q, k);
      q = Next(q);
    }
  }
  Select(Prev(sel));
}

std::vector<int32_t> MenuModel::RowTops(int32_t windowHeight, int32_t rowHeight, int32_t rows) {
  std::vector<int32_t> tops;
  if (rows <= 0) return tops;
  // The free height is split into rows+1 equal gaps. For example, window 296 and 5 rows 40 high
  // give a gap of (296-200)/6 = 16, with tops 16, 72, 128, 184 and 240.
  const int32_t gap = (windowHeight - rowHeight * rows) / (rows + 1);
  int32_t top = gap;
  for (int32_t i = 0; i < rows; ++i) {
    tops.push_back(top);
    top += rowHeight + gap;
  }
  return tops;
}
