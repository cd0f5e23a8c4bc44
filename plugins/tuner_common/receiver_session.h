#pragma once
// The receiver object of a tuner-card plug-in: its constructor starts the
// receiver described by kTunerReceiver, its destructor shuts it down.
#include <windows.h>

#include <memory>

class ReceiverSession {
 public:
  ReceiverSession();
  virtual ~ReceiverSession();
  ReceiverSession(const ReceiverSession&) = delete;
  ReceiverSession& operator=(const ReceiverSession&) = delete;

  // One reading of the receiver; a reported button is posted.
  void Poll();

  bool Ready = false;
};

// The plug-in's one receiver session: made at the first export call of a load, gone
// at unload.
extern std::unique_ptr<ReceiverSession> Session;
// "DU_Message", registered by a start-up that succeeded.
extern UINT DuMessageId;
