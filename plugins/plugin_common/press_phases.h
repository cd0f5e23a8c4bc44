#pragma once
// Posting a button event so that every host understands it: a host that
// asked for phases (UsePressPhases, plugin_api/kestrum_plugin.h) gets every
// event with its phase; any other host gets what plug-ins always posted, a
// press with lParam 0 for the events it would have seen, and no release.
//
// Whether the host asked is one flag per loaded plug-in (a DLL's globals
// start afresh with each load), set by the plug-in's UsePressPhases export
// and read wherever it posts; the host calls every export on its GUI
// thread, and the plug-ins post from there too. Platform-free.
#include <cstdint>

#include "plugin_api/kestrum_plugin.h"

inline bool HostTakesPressPhases = false;

// The body of a plug-in's UsePressPhases export.
inline int32_t AgreeToPressPhases(int32_t hostVersion) {
  HostTakesPressPhases = hostVersion >= kPressPhasesVersion;
  return HostTakesPressPhases ? kPressPhasesVersion : 0;
}

// Hands one event of code to post(code, lParam), or nothing when this host
// is not to see it. olderHostsSeeIt: whether the plug-in posted this event
// before phases existed (its first report, and the repeats it let through).
template <typename PostFn>
void PostPressEvent(PostFn&& post, int32_t code, PressPhase phase, bool olderHostsSeeIt) {
  if (HostTakesPressPhases) {
    post(code, phase);
  } else if (olderHostsSeeIt && phase != kPressUp) {
    post(code, kPressUnphased);
  }
}
