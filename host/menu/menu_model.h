#pragma once
// The on-screen menu's entries, rows and highlight, without any window.
//
// Entries form a circular list; at most VisibleRows of them are shown on
// rows, always consecutive entries in circular order, the highlighted one
// among them. Moving off the top or bottom row scrolls by exactly one entry;
// moving past the last entry continues with the first. The highlight belongs
// to a row: after a scroll the highlighted row keeps its colour and shows the
// new selection.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

class MenuModel {
 public:
  struct Row {
    std::string Text;
    bool Highlighted = false;
    int32_t Entry = -1;  // the entry shown, by its place in the menu
  };

  // Rebuilds from the entry titles: min(count, visibleRows) rows, but at
  // least one when there is an entry (a row count of 0 would leave nothing
  // to highlight), the first entry highlighted on the top row.
  void Build(const std::vector<std::string>& titles, int32_t visibleRows);
  void Clear();

  // A row of the menu's own before the entries, which is no entry (the way
  // out of a program that has stopped answering): with text it comes first
  // and takes the highlight; without, it goes and the first entry has the
  // highlight. The entries stay as they are behind it.
  void SetLeadRow(const std::optional<std::string>& text);
  bool HasLeadRow() const { return hasLeadRow_; }
  bool LeadRowSelected() const { return hasLeadRow_ && selected_ == 0; }

  int32_t MenuItemCount() const { return static_cast<int32_t>(items_.size()); }
  int32_t RowCount() const { return static_cast<int32_t>(rows_.size()); }
  const std::vector<Row>& Rows() const { return rows_; }
  // Index of the highlighted entry, -1 without a menu.
  int32_t SelectedEntry() const { return selected_; }
  const std::string& SelectedTitle() const;
  const std::string& Title(int32_t entry) const { return items_[static_cast<size_t>(entry)].Title; }
  // The same entries on another number of rows (the menu's height changed),
  // the highlight kept on its entry.
  void ChangeRowCount(int32_t visibleRows);

  void CursorUp();
  void CursorDown();

  // Rows' top edges: spaced evenly in a window of windowHeight, each
  // rowHeight high; the remainder of the division stays at the bottom.
  static std::vector<int32_t> RowTops(int32_t windowHeight, int32_t rowHeight, int32_t rows);

 private:
  struct Entry {
    std::string Title;
    int32_t Row = -1;  // the row it was last shown on; not cleared when another entry takes it
  };

  void BindToRow(int32_t entry, int32_t row);
  void Select(int32_t entry);
  int32_t Next(int32_t entry) const { return (entry + 1) % MenuItemCount(); }
  int32_t Prev(int32_t entry) const { return (entry + MenuItemCount() - 1) % MenuItemCount(); }

  std::vector<Entry> items_;
  std::vector<Row> rows_;
  int32_t selected_ = -1;
  int32_t visibleRows_ = 0;  // as Build was last asked for
  bool hasLeadRow_ = false;  // the first of items_ is the lead row
};
