#include "cardapi/win32_card_enumeration.h"

#include <windows.h>
// Before dshow.h, whose strsafe.h renames the C library's printf family that
// <string> declares.
#include <string>
#include <dshow.h>

#include <cstring>

#include "win32/code_page.h"
#include "win32/com_apartment.h"
#include "win32/com_ref.h"

namespace {

// A VARIANT cleared once at the end of its scope.
class Variant {
 public:
  explicit Variant(VARTYPE type) {
    VariantInit(&value_);
    value_.vt = type;
  }
  ~Variant() { VariantClear(&value_); }
  Variant(const Variant&) = delete;
  Variant& operator=(const Variant&) = delete;
  VARIANT* operator&() { return &value_; }
  const VARIANT& operator*() const { return value_; }

 private:
  VARIANT value_;
};

bool ReadInt(IPropertyBag& bag, const wchar_t* name, int32_t& out) {
  Variant value(VT_I4);
  if (FAILED(bag.Read(name, &value, nullptr)) || (*value).vt != VT_I4) return false;
  out = (*value).lVal;
  return true;
}

// A text that does not fit the field is left out: a cut device path would
// name another device.
bool ReadText(IPropertyBag& bag, const wchar_t* name, char (&out)[kCardTextSize]) {
  Variant value(VT_BSTR);
  if (FAILED(bag.Read(name, &value, nullptr)) || (*value).vt != VT_BSTR || (*value).bstrVal == nullptr) return false;
  const std::string converted = Narrow((*value).bstrVal);
  if (converted.size() >= sizeof(out)) return false;  // its NUL must fit too
  std::memset(out, 0, sizeof(out));
  std::memcpy(out, converted.data(), converted.size());
  return true;
}

void ReadRecord(IPropertyBag& bag, CardRecord& record) {
  ReadInt(bag, L"VampDevice", record.VampDevice);
  char type[kCardTextSize] = {};
  if (ReadText(bag, L"VampType", type)) record.Is7134 = std::strcmp(type, "7134") == 0;
  ReadText(bag, L"DevicePath", record.DevicePath);
  ReadText(bag, L"FriendlyName", record.FriendlyName);
}

}  // namespace

std::vector<CardRecord> EnumerateVideoCaptureDevices() {
  ComApartment com;
  ComRef<ICreateDevEnum> deviceEnumerator;
  if (FAILED(CoCreateInstance(CLSID_SystemDeviceEnum, nullptr, CLSCTX_INPROC_SERVER, IID_ICreateDevEnum,
                              deviceEnumerator.PutVoid()))) {
    return {};
  }
  // S_FALSE: the category is empty, and no enumerator is returned.
  ComRef<IEnumMoniker> devices;
  if (deviceEnumerator->CreateClassEnumerator(CLSID_VideoInputDeviceCategory, devices.Put(), 0) != S_OK || !devices) {
    return {};
  }
  size_t count = 0;
  for (ComRef<IMoniker> device; devices->Next(1, device.Put(), nullptr) == S_OK;) ++count;
  if (count == 0) return {};

  std::vector<CardRecord> records(count);
  devices->Reset();
  for (CardRecord& record : records) {
    ComRef<IMoniker> device;
    if (devices->Next(1, device.Put(), nullptr) != S_OK) break;
    ComRef<IPropertyBag> bag;
    if (FAILED(device->BindToStorage(nullptr, nullptr, IID_IPropertyBag, bag.PutVoid())) || !bag) continue;
    ReadRecord(*bag.get(), record);
  }
  return records;
}
