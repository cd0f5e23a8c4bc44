#pragma once
// The contract between Kestrum and a receiver plug-in.
//
// A plug-in is a DLL in Kestrum's Drivers\ folder that exports the five
// functions below by their plain names (no decoration), all __stdcall.
// Three more, ShutdownDriver, DriverStatus and UsePressPhases, are optional:
// a plug-in without them is accepted.
// Further exports are allowed and ignored. plugins/example/ is a whole
// plug-in of a few dozen lines, to read beside this.
//
// Lifecycle, in the order the host drives it:
//   1. Load. At start the host loads every Drivers\*.dll once, resolves the
//      five exports, asks DriverName, and unloads it again; files lacking an
//      export are dropped silently. So every plug-in's load and unload run
//      once at start, even when another receiver is selected.
//   2. Activation. The selected plug-in is loaded again and asked, in this
//      order, GetButtonsCount, then GetButtonNames and GetButtonOrders for
//      every index. The host caches the table and never asks again until the
//      next activation.
//   3. Polling. A timer (100 to 200 ms) calls InitCatchDu on the GUI thread.
//      It must not wait for the receiver. Answering false stops polling until
//      the next activation: a plug-in that delivers by other means answers
//      false at once.
//   4. Presses. For each button press the plug-in POSTS (never sends) the
//      registered message "DU_Message" to HWND_BROADCAST, wParam = the
//      button's code, lParam = 0.
//   4a. Press phases (optional, both sides). A host that can tell a held
//      button from a tap calls UsePressPhases(kPressPhasesVersion) once per
//      activation, after the button table and before the first InitCatchDu.
//      A plug-in that exports it and answers kPressPhasesVersion posts, from
//      then on until its unload, every event of a button with the event's
//      PressPhase in lParam: kPressDown when the button goes down,
//      kPressRepeat while it is held (as often as the receiver reports it),
//      kPressUp when it is released (for a receiver that reports no
//      release, once its reports stop). One button is down at a time: a
//      kPressDown ends the hold of the button before it, the same or
//      another, so a receiver that learns of a release only from the next
//      press need not post a kPressUp for it, and better does not: posted
//      first, it keeps the press waiting for a whole broadcast. A
//      kPressUp is of the button last pressed and is never posted after a
//      later kPressDown: the host could not tell it from the release of the
//      same button pressed again. Answering 0, or not exporting it,
//      keeps the plug-in as above: lParam 0, and of a held button's repeats
//      only those it always posted; the host then infers holds from repeated
//      codes where it can. A host that never calls it (an older one) sees
//      exactly what it always saw.
//   5. Unload. After polling has stopped, and at the end of every load of
//      the scan, the host calls ShutdownDriver when the plug-in exports it,
//      then unloads the library. ShutdownDriver is where a plug-in stops its
//      receiver: closes sockets and windows, ends Winsock and COM, calls its
//      vendor's free function and frees the vendor's library. No export is
//      called after it. A plug-in does that work in DllMain only when
//      ShutdownDriver was never called (an older host), and none at all
//      when the process is ending.
//   6. Status. While a plug-in is active, the host calls DriverStatus (when
//      exported) about once a second on the GUI thread, whether or not it
//      still polls, to show the user whether the remote can work. It must
//      answer at once from what the plug-in already knows. Without the
//      export, an active plug-in counts as ready.
//
// Windows holds the loader lock during DllMain: a vendor library that waits
// for a thread of its own there, a FreeLibrary, Winsock or COM can deadlock
// the host. So do no such work in DllMain: start the receiver at the first
// export call and stop it in ShutdownDriver.
//
// The host calls every export with the thread's error mode set so that no
// system error box (a missing disk, a bad image) appears.
//
// Button index and code: a plug-in lists n buttons, 0 <= n <= kMaxButtonCount;
// the index 0..n-1 is a button's place in the list (what configuration
// files store); the code is what the plug-in posts for it,
// GetButtonOrders(index), one per button in 0..n-1. The host refuses a
// plug-in that reports more buttons, as it refuses one that cannot be
// loaded.
//
// Buffers crossing the boundary are always owned by the caller.
#include <cstdint>

#include "common/counted_name.h"

#if defined(_WIN32)
#define KESTRUM_CALL __stdcall
#define KESTRUM_EXPORT extern "C" __declspec(dllexport)
#else
#define KESTRUM_CALL
#define KESTRUM_EXPORT extern "C"
#endif

// Non-zero: keep polling. Only the low byte is read.
using InitCatchDuFn = uint8_t(KESTRUM_CALL*)();
// Writes n, the number of buttons.
using GetButtonsCountFn = void(KESTRUM_CALL*)(int32_t* count);
// Writes the name of button index; an empty name outside 0..n-1.
using GetButtonNamesFn = void(KESTRUM_CALL*)(CountedName* name, int32_t index);
// Returns the code of button index; -1 outside 0..n-1.
using GetButtonOrdersFn = int32_t(KESTRUM_CALL*)(int32_t index);
// Writes the driver's display name; it names the driver's folder too, so it
// must be a valid folder name.
using DriverNameFn = void(KESTRUM_CALL*)(CountedName* name);
// Optional: stops the receiver, outside the loader lock; see Unload above.
using ShutdownDriverFn = void(KESTRUM_CALL*)();

// Optional: see Press phases (4a) above. hostVersion is the highest phase
// version the host understands; the answer is the version the plug-in will
// post, 0 for none.
using UsePressPhasesFn = int32_t(KESTRUM_CALL*)(int32_t hostVersion);
inline constexpr int32_t kPressPhasesVersion = 1;
// A "DU_Message"'s lParam.
enum PressPhase : int32_t {
  kPressUnphased = 0,  // a press from a plug-in (or for a host) without phases
  kPressDown = 1,
  kPressRepeat = 2,
  kPressUp = 3,
};

// Optional: the receiver's state, one of DriverState, and a short plain-text
// detail in the ANSI code page ("127.0.0.1:8765, next try in 8 s"), written
// into text with its terminating zero: at most size bytes in all, never
// more; nothing at all when size < 1. The host shows the detail after its
// own words for the state.
using DriverStatusFn = int32_t(KESTRUM_CALL*)(char* text, int32_t size);
enum DriverState : int32_t {
  kDriverReady = 0,       // presses can arrive
  kDriverWaiting = 1,     // connecting, or waiting to try again
  kDriverNoReceiver = 2,  // the receiver is not there
  kDriverFailed = 3,      // cannot work: for example its vendor library is missing
};

inline constexpr char kInitCatchDuExport[] = "InitCatchDu";
inline constexpr char kGetButtonsCountExport[] = "GetButtonsCount";
inline constexpr char kGetButtonNamesExport[] = "GetButtonNames";
inline constexpr char kGetButtonOrdersExport[] = "GetButtonOrders";
inline constexpr char kDriverNameExport[] = "DriverName";
inline constexpr char kShutdownDriverExport[] = "ShutdownDriver";
inline constexpr char kDriverStatusExport[] = "DriverStatus";
inline constexpr char kUsePressPhasesExport[] = "UsePressPhases";

// A remote has a few hundred buttons at most; 1024 leaves room above the
// largest remote descriptions. A larger count is a broken plug-in, not a
// remote: the host sizes its tables from the count (a 256-byte name per
// button, a row of the hot-key grid, an entry in each menu-button list)
// before it asks for a single name.
inline constexpr int32_t kMaxButtonCount = 1024;

// Registered with RegisterWindowMessage: the same number in every process.
inline constexpr char kDuMessageName[] = "DU_Message";

// Before it loads a plug-in the host names its settings folder (ending in a
// backslash) in this environment variable of its own process, so that a
// plug-in can read what the user chose for it there, in
// Drivers\<driver name>\Preferences.ini. Read-only for plug-ins.
inline constexpr char kSettingsFolderVariable[] = "KESTRUM_SETTINGS_FOLDER";
