#pragma once
// The plug-in's half of the lifecycle in plugin_api/kestrum_plugin.h, for a
// plug-in whose receiver is one object: its constructor starts the
// receiver, its destructor stops it. One ReceiverLifecycle per plug-in, a
// global of the exports' file:
//   - Get(), at the start of each export that needs the receiver: the first
//     call of a load constructs it, on the host's thread and outside the
//     loader lock. A constructor that throws leaves the plug-in without a
//     receiver until the next load; the exception is written to the debug
//     output, not retried.
//   - ShutDown(), from ShutdownDriver: destroys it, outside the loader lock.
//     It is not made again in this load.
//   - Detach(), from DllMain at DLL_PROCESS_DETACH, does what is left: for
//     a host that freed the library without calling ShutdownDriver it
//     destroys the receiver under the loader lock, after its
//     PrepareForLoaderLock() has let go of whatever would wait for another
//     thread there (no thread can end while the lock is held). When the
//     process is ending it touches nothing: libraries the receiver uses,
//     Winsock's and COM's among them, may be gone already, and the system
//     reclaims the rest.
// The host calls every export on its one GUI thread, so nothing here locks.
// Platform-free, so the protocol itself is tested natively.
#include <memory>

#include "common/guarded_export.h"

template <typename Receiver>
class ReceiverLifecycle {
 public:
  ReceiverLifecycle() = default;
  ReceiverLifecycle(const ReceiverLifecycle&) = delete;
  ReceiverLifecycle& operator=(const ReceiverLifecycle&) = delete;

  // The receiver of this load; null when its start threw or after ShutDown.
  Receiver* Get() {
    if (!startTried_) {
      startTried_ = true;
      receiver_ = GuardedExport(std::unique_ptr<Receiver>(), [] { return std::make_unique<Receiver>(); });
    }
    return receiver_.get();
  }

  void ShutDown() {
    // A stray call after ShutdownDriver must not start the receiver again:
    // it would then be stopped under the loader lock.
    startTried_ = true;
    receiver_.reset();
  }

  // processEnding: DllMain's reserved argument was not null.
  void Detach(bool processEnding) {
    if (!receiver_) return;
    if (processEnding) {
      static_cast<void>(receiver_.release());
      return;
    }
    receiver_->PrepareForLoaderLock();
    receiver_.reset();
  }

 private:
  bool startTried_ = false;
  std::unique_ptr<Receiver> receiver_;
};
