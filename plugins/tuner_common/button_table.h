#pragma once
// A plug-in's constant list of buttons: row i is the button the host lists at
// index i, with its display name and the code the plug-in posts for it.
#include <cstdint>

#include "common/counted_name.h"

struct ButtonRow {
  const char* Name;
  int32_t Code;
};

struct ButtonTable {
  const ButtonRow* Rows;
  int32_t Count;
};

template <int32_t N>
constexpr ButtonTable MakeButtonTable(const ButtonRow (&rows)[N]) {
  return ButtonTable{rows, N};
}

// The name of button index; the empty name outside 0..Count-1.
void CopyButtonName(const ButtonTable& table, int32_t index, CountedName& name);
// The code of button index; -1 outside 0..Count-1.
int32_t ButtonOrder(const ButtonTable& table, int32_t index);
