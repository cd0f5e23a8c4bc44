#pragma once
// Video capture devices registered for one test in the Wine prefix, where
// COM's real device enumerator lists them: each is a key under the video
// input category's "Instance" key of HKCR, its values the property bag.
#include <windows.h>

#include <cstdint>
#include <string>
#include <vector>

struct CaptureDeviceValue {
  std::string Name;
  std::string Text;     // REG_SZ unless IsNumber
  uint32_t Number = 0;  // REG_DWORD
  bool IsNumber = false;
};

class CaptureDeviceRegistration {
 public:
  CaptureDeviceRegistration();  // clears leftovers of an earlier run
  ~CaptureDeviceRegistration();
  CaptureDeviceRegistration(const CaptureDeviceRegistration&) = delete;
  CaptureDeviceRegistration& operator=(const CaptureDeviceRegistration&) = delete;

  // Keys are listed in name order, so the key names fix the device order.
  bool Add(const std::string& key, const std::vector<CaptureDeviceValue>& values);

 private:
  void RemoveAll();
};

CaptureDeviceValue Text(const std::string& name, const std::string& text);
CaptureDeviceValue Number(const std::string& name, uint32_t number);
