#pragma once
// The receiver object of a tuner-card plug-in: its constructor starts the
// receiver described by kTunerReceiver, its destructor shuts it down.
#include <windows.h>

#include <memory>

class TDUCatcher {
 public:
  TDUCatcher();
  virtual ~TDUCatcher();
  TDUCatcher(const TDUCatcher&) = delete;
  TDUCatcher& operator=(const TDUCatcher&) = delete;

  // One reading of the receiver; a reported button is posted.
  void Poll();

  bool FDllLoaded = false;
};

// The plug-in's one catcher: made at the first export call of a load, gone
// at unload.
extern std::unique_ptr<TDUCatcher> Catcher;
// "DU_Message", registered by a start-up that succeeded.
extern UINT DuMessageId;
