#pragma once
// A held button, one rule for every way a remote reports one: a first
// press when it goes down; while it stays down, a repeat kHoldTimings
// .FirstRepeatMs after that, then one every RepeatEveryMs; a release when
// it comes up, when its device goes away, or when it has been down for
// CapMs (a stuck button or a lost release report stops there). Where the
// repeats come from differs by source:
//   - keys (a keyboard collection): the device repeats the key itself, at
//     the keyboard repeat rate (about 30 a second); those repeats are
//     thinned to the pace above;
//   - consumer-control and Media Center reports: the device reports
//     changes only, so the repeats are made here, by Tick at NextTickMs;
//   - the system controls (standby): never repeated.
//
// Windows may report one button twice, through two channels of one device:
// a keyboard-type remote's media key arrives as a consumer-control report
// and, from the same device, as a key. The second channel's first report of
// a button that the other pressed a moment ago is an echo, not a new press:
// the hold goes on with the newer channel, and the older one's reports of
// that button are part of it. The same button from another device is a
// press of its own.
//
// The events come out as first press, repeat and release, so that each
// press can carry its phase.
#include <cstdint>
#include <functional>
#include <optional>
#include <utility>

struct HoldTimings {
  uint64_t FirstRepeatMs;
  uint64_t RepeatEveryMs;
  uint64_t CapMs;
  uint64_t EchoMs;  // how soon a second source's report counts as an echo
};
inline constexpr HoldTimings kHoldTimings{500, 150, 30000, 150};

enum class RepeatSource {
  kKeyRepeats,  // the device repeats the key: thinned
  kTimer,       // the device reports changes only: repeats made by Tick
  kNone,        // never repeated
};

// kUp: the button went up, or its hold was cut off.
enum class HoldPhase { kFirst, kRepeat, kUp };

// Where a button's reports come from: a device, and its keys or one usage
// page's reports.
struct ButtonSource {
  uint64_t Device = 0;
  uint32_t Channel = 0;
  bool operator==(const ButtonSource& other) const { return Device == other.Device && Channel == other.Channel; }
  bool operator!=(const ButtonSource& other) const { return !(*this == other); }
};

class HeldButton {
 public:
  using EmitFn = std::function<void(int32_t button, HoldPhase phase)>;
  explicit HeldButton(EmitFn emit) : emit_(std::move(emit)) {}

  // button is down on source: a new press, or (kKeyRepeats) the device's
  // repeat of the one held.
  void Down(ButtonSource source, int32_t button, RepeatSource repeats, uint64_t nowMs);
  void Up(ButtonSource source, int32_t button);
  // Everything the device held is up: it went away.
  void DeviceGone(uint64_t device);
  // A timer's call: the repeat or the cap that is due by now, if any.
  void Tick(uint64_t nowMs);
  // When Tick has something to do next; none while nothing is held that
  // a timer must end or repeat.
  std::optional<uint64_t> NextTickMs() const;

 private:
  void End(HoldPhase phase);

  struct Hold {
    bool Active = false;
    bool Quiet = false;  // its release went out already; the button is still down
    ButtonSource Source;
    std::optional<ButtonSource> EchoedSource;
    int32_t Button = -1;
    RepeatSource Repeats = RepeatSource::kNone;
    uint64_t SinceMs = 0;
    uint64_t NextRepeatMs = 0;
  };
  struct LastPress {
    bool Any = false;
    ButtonSource Source;
    int32_t Button = -1;
    uint64_t AtMs = 0;
  };
  EmitFn emit_;
  Hold held_;
  LastPress lastPress_;
};
