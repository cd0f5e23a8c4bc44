#pragma once
// The rows of the on-screen menu as windows, for the size chosen: Classic
// rows spaced evenly in the small box, or Large and Full screen rows with
// the programs' icons and the position line below them. The menu model
// says what each row shows; this lays the rows out and paints them.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "host/forms/window.h"
#include "host/menu/entry_icon.h"
#include "host/menu/menu_layout.h"
#include "host/menu/menu_model.h"
#include "host/menu/menu_row.h"
#include "win32/handles.h"

class MenuRowsView {
 public:
  explicit MenuRowsView(Control& menu) : menu_(menu) {}

  MenuSize Size() const { return size_; }
  void SetSize(MenuSize size) { size_ = size; }
  // The fonts for the display the menu stands on.
  void SetDpi(UINT dpi);

  // How many rows the model should have: the stored count in Classic, as
  // many as the menu's height holds otherwise.
  int32_t RowsToShow(int32_t visibleRows) const;

  // Rows anew for the model; programOf gives an entry's program path, for
  // its icon (read in Large and Full screen only).
  void Build(const MenuModel& model, const std::function<std::wstring(const std::string&)>& programOf);
  // The rows placed anew after the menu's size or DPI changed.
  void LayOut(const MenuModel& model);
  // Texts, icons, highlight and position line as the model has them.
  void Show(const MenuModel& model, const MenuColours& colours, const std::wstring& positionPattern);
  void Clear();

 private:
  SIZE ClientSize() const;
  LargeMenuLayout LargeLayout(int32_t entries) const;

  Control& menu_;
  MenuSize size_ = MenuSize::Classic;
  UINT dpi_ = 96;
  FontHandle classicFont_;
  FontHandle largeFont_;
  FontHandle positionFont_;
  int32_t largeFontHeight_ = 0;
  std::vector<std::unique_ptr<MenuRow>> rows_;
  std::unique_ptr<MenuPositionLine> position_;
  std::vector<EntryIcon> icons_;  // by entry, in Large and Full screen
  int32_t iconSize_ = 0;
};
