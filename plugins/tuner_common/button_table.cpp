/*
 * Answers the host's per-index questions from a ButtonTable, and InTable keeps negative or
 * too-large indices from ever reading Rows.
 */
#include "plugins/tuner_common/button_table.h"

namespace {
bool InTable(const ButtonTable& table, int32_t index) { return index >= 0 && index < table.Count; }
}  // namespace

void CopyButtonName(const ButtonTable& table, int32_t index, CountedName& name) {
  SetCountedName(name, InTable(table, index) ? table.Rows[index].Name : "");
}

int32_t ButtonOrder(const ButtonTable& table, int32_t index) {
  return InTable(table, index) ? table.Rows[index].Code : -1;
}
