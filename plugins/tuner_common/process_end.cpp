/*
 * A flag that starts false and, once marked, stays true.
 */
#include "plugins/tuner_common/process_end.h"

namespace {
bool Ending = false;
}  // namespace

bool ProcessIsEnding() { return Ending; }
void MarkProcessEnding() { Ending = true; }
