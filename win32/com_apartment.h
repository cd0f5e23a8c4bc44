#pragma once
// COM on the calling thread for one scope. Only an initialisation that
// succeeded is balanced: S_OK, and S_FALSE when the thread's apartment was
// started already (each must be matched by one CoUninitialize). A refusal
// (RPC_E_CHANGED_MODE: the thread's owner runs the other kind of apartment)
// is not ours to end, and COM stays usable through the owner's apartment.
#include <objbase.h>

class ComApartment {
 public:
  explicit ComApartment(DWORD model = COINIT_APARTMENTTHREADED) : result_(CoInitializeEx(nullptr, model)) {}
  ~ComApartment() {
    if (SUCCEEDED(result_)) CoUninitialize();
  }
  ComApartment(const ComApartment&) = delete;
  ComApartment& operator=(const ComApartment&) = delete;

  // What CoInitializeEx answered.
  HRESULT Result() const { return result_; }

 private:
  HRESULT result_;
};
