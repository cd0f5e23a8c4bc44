#pragma once
// Whether the process is ending with this library still loaded. Windows then
// detaches libraries in no set order, so handles that the library keeps in
// globals are left to the system instead of being released into libraries
// that may already be gone.
bool ProcessIsEnding();
// Called by DllMain when it learns that the process is ending.
void MarkProcessEnding();
