#pragma once
// Keeps DLLs from being picked up from the current folder: the folder Kestrum
// was started in, or the one a launched program's start changes it to. Call
// first thing at start.
void RestrictDllSearch();
