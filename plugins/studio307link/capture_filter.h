#pragma once
// Finding a video capture device's DirectShow filter by its friendly name.
#include <windows.h>
#include <strmif.h>

#include <string>

#include "win32/com_ref.h"

// The filter of the first video input device whose "FriendlyName" equals
// wantedName apart from letter case. The search gives up, with none, at the
// first device whose name cannot be read, and when the matching device
// cannot be bound to a filter. COM must be initialised on this thread.
ComRef<IBaseFilter> FindCaptureFilter(const std::string& wantedName);
