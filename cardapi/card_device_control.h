#pragma once
// The two seams between the card logic and the machine: the capture driver's
// device-control requests, and the system's millisecond timer. Windows serves
// them with DeviceIoControl and timeGetTime; tests with a simulated card and
// a clock they set.
#include <cstdint>

class CardDeviceControl {
 public:
  virtual ~CardDeviceControl() = default;
  // Sends one request; buffer is both input and output. Returns only when the
  // driver has finished with the buffer; true when the driver reports success.
  virtual bool Request(uint32_t code, void* buffer, uint32_t size) = 0;
};

class MillisecondClock {
 public:
  virtual ~MillisecondClock() = default;
  // Wraps around after 2^32 ms, like timeGetTime.
  virtual uint32_t NowMs() = 0;
};
