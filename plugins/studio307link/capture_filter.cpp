/*
 * Finds a video input device's DirectShow filter by comparing its "FriendlyName" with a wanted
 * name, ignoring letter case. FindCaptureFilter walks the monikers of the video input category in
 * turn. For each one, ExamineDevice reads the name from the moniker's property bag and binds the
 * match to a filter, which comes back through a reference. Its three-way answer either continues
 * the walk or ends it, and the filter stays empty when nothing binds.
 */
#include "plugins/studio307link/capture_filter.h"

#include <oleauto.h>
#include <uuids.h>

#include <vector>

#include "win32/code_page.h"

namespace {
// This holder clears the VARIANT on every return path of ExamineDevice, which frees the BSTR that
// Read filled in. Copying is deleted so the same VARIANT is never cleared twice.
class VariantHolder {
 public:
  VariantHolder() { VariantInit(&value_); }
  ~VariantHolder() { VariantClear(&value_); }
  VariantHolder(const VariantHolder&) = delete;
  VariantHolder& operator=(const VariantHolder&) = delete;
  VARIANT* Get() { return &value_; }

 private:
  VARIANT value_;
};

// Lower case by the system's rules, so that letters beyond ASCII fold too.
std::wstring LowerWide(std::wstring text) {
  if (!text.empty()) CharLowerBuffW(text.data(), static_cast<DWORD>(text.size()));
  return text;
}

// NoMatch continues the walk. Found and GiveUp both end it, and Found may still carry an empty
// filter.
enum class DeviceAnswer { NoMatch, Found, GiveUp };

DeviceAnswer ExamineDevice(IMoniker* moniker, const std::wstring& wantedLower, ComRef<IBaseFilter>& filter) {
  ComRef<IPropertyBag> bag;
  if (FAILED(moniker->BindToStorage(nullptr, nullptr, IID_IPropertyBag, bag.PutVoid()))) {
    return DeviceAnswer::GiveUp;
  }
  VariantHolder TCaptureNameStruct;
  // Setting vt to VT_BSTR beforehand asks Read for a string.
  TCaptureNameStruct.Get()->vt = VT_BSTR;
  if (FAILED(bag->Read(L"FriendlyName", TCaptureNameStruct.Get(), nullptr))) return DeviceAnswer::GiveUp;
  // A bag that answers with another type has no readable name either.
  if (TCaptureNameStruct.Get()->vt != VT_BSTR) return DeviceAnswer::GiveUp;
  const BSTR read = TCaptureNameStruct.Get()->bstrVal;
  // A null BSTR is read as an empty name.
  const std::wstring readLower = LowerWide(std::wstring(read ? read : L"", read ? SysStringLen(read) : 0));
  if (readLower != wantedLower) return DeviceAnswer::NoMatch;
  // When binding fails, filter is reset and the result is Found, so the search ends with no
  // filter.
  if (FAILED(moniker->BindToObject(nullptr, nullptr, IID_IBaseFilter, filter.PutVoid()))) filter.reset();
  return DeviceAnswer::Found;
}
}  // namespace

ComRef<IBaseFilter> FindCaptureFilter(const std::string& wantedName) {
  ComRef<IBaseFilter> filter;
  ComRef<ICreateDevEnum> deviceEnumerator;
  if (FAILED(CoCreateInstance(CLSID_SystemDeviceEnum, nullptr, CLSCTX_INPROC_SERVER, IID_ICreateDevEnum,
                              deviceEnumerator.PutVoid()))) {
    return filter;
  }
  const std::wstring wantedLower = LowerWide(Widen(wantedName));
  ComRef<IEnumMoniker> devices;
  // S_FALSE means an empty category, with no enumerator.
  if (deviceEnumerator->CreateClassEnumerator(CLSID_VideoInputDeviceCategory, devices.Put(), 0) != S_OK || !devices) {
    return filter;
  }
  if (devices->Reset() != S_OK) return filter;
  for (;;) {
    ComRef<IMoniker> moniker;
    // Next returns S_FALSE once no devices are left, which ends the walk with filter still empty.
    if (devices->Next(1, moniker.Put(), nullptr) != S_OK || !moniker) return filter;
    switch (ExamineDevice(moniker.get(), wantedLower, filter)) {
      case DeviceAnswer::NoMatch:
        continue;
      case DeviceAnswer::Found:
      case DeviceAnswer::GiveUp:
        return filter;
    }
  }
}
