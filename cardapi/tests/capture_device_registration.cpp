/*
 * Registers test capture devices as subkeys of the video input category's Instance key under HKCR.
 * It deletes them again on construction and on destruction. Every key name gets the prefix, and
 * RemoveAll deletes only subkeys whose names begin with it. Names are collected first and deleted
 * only after the enumeration ends, because deleting during an enumeration by index would shift the
 * indexes that are still to come.
 */
#include "cardapi/tests/capture_device_registration.h"

namespace {
constexpr char kInstanceKey[] = "CLSID\\{860BB310-5D01-11D0-BD3B-00A0C911CE86}\\Instance";
// Our keys carry this prefix, so only they are removed again.
constexpr char kKeyPrefix[] = "KestrumTest";
}  // namespace

CaptureDeviceValue Text(const std::string& name, const std::string& text) { return {name, text, 0, false}; }
CaptureDeviceValue Number(const std::string& name, uint32_t number) { return {name, "", number, true}; }

CaptureDeviceRegistration::CaptureDeviceRegistration() { RemoveAll(); }
CaptureDeviceRegistration::~CaptureDeviceRegistration() { RemoveAll(); }

bool CaptureDeviceRegistration::Add(const std::string& key, const std::vector<CaptureDeviceValue>& values) {
  const std::string path = std::string(kInstanceKey) + "\\" + kKeyPrefix + key;
  HKEY handle = nullptr;
  if (RegCreateKeyExA(HKEY_CLASSES_ROOT, path.c_str(), 0, nullptr, 0, KEY_WRITE, nullptr, &handle, nullptr) !=
      ERROR_SUCCESS) {
    return false;
  }
  bool ok = true;
  for (const CaptureDeviceValue& v : values) {
    // A number is written as its four bytes. A text's size counts its terminating NUL.
    const LSTATUS status =
        v.IsNumber ? RegSetValueExA(handle, v.Name.c_str(), 0, REG_DWORD, reinterpret_cast<const BYTE*>(&v.Number), 4)
                   : RegSetValueExA(handle, v.Name.c_str(), 0, REG_SZ, reinterpret_cast<const BYTE*>(v.Text.c_str()),
                                    static_cast<DWORD>(v.Text.size() + 1));
    // Every value is attempted even after a failure; the result is false if any of them failed.
    ok = ok && status == ERROR_SUCCESS;
  }
  RegCloseKey(handle);
  return ok;
}

void CaptureDeviceRegistration::RemoveAll() {
  HKEY instance = nullptr;
  if (RegOpenKeyExA(HKEY_CLASSES_ROOT, kInstanceKey, 0, KEY_READ | KEY_WRITE, &instance) != ERROR_SUCCESS) return;
  std::vector<std::string> ours;
  char name[256];
  for (DWORD i = 0;; ++i) {
    DWORD size = sizeof(name);
    // The loop ends at the first index that fails, which includes a name too long for the 256-byte
    // buffer.
    if (RegEnumKeyExA(instance, i, name, &size, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS) break;
    if (std::string(name).rfind(kKeyPrefix, 0) == 0) ours.emplace_back(name);
  }
  for (const std::string& key : ours) RegDeleteTreeA(instance, key.c_str());
  RegCloseKey(instance);
}
