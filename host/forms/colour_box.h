#pragma once
// A drop-down list of colours: "Custom..." first (it opens the system's
// colour dialog), then the named colours, each drawn as a swatch beside its
// name. A colour it does not name becomes its custom colour.
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "host/forms/colour_table.h"
#include "host/forms/control.h"

// The colours' names in the language in force, by key (kColourNamesSection);
// a key it lacks is shown by its plain English name.
void SetColourNames(std::map<std::string, std::wstring> names);

class ColourBox : public Control {
 public:
  // defaultSwatch: how the "Default" entry is drawn.
  ColourBox(std::string name, Control* parent, Bounds96 bounds, int id, const ColourBoxStyle& style,
            COLORREF defaultSwatch);

  // The user chose a colour (and, for "Custom...", confirmed it).
  std::function<void()> OnChange;

  int32_t Colour() const;
  // Selects value, from code: no OnChange.
  void SetColour(int32_t value);

  // For the parent's WM_COMMAND and WM_DRAWITEM of this control.
  void HandleCommand(WORD code);
  void Draw(const DRAWITEMSTRUCT& item) const;
  // The height of the box's field and of its list's lines at dpi: what the
  // parent answers to WM_MEASUREITEM, and what SetDpi sets later.
  static int ItemHeight(UINT dpi);
  void SetDpi(UINT dpi);
  // The names anew, in the language in force; the choice stays.
  void Relabel();

 private:
  int32_t ValueAt(int index) const;
  COLORREF SwatchOf(int32_t value) const;

  COLORREF defaultSwatch_;
  int32_t custom_ = 0;
  int selected_ = -1;
  std::vector<NamedColour> colours_;
};
