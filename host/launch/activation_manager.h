#pragma once
// Windows 8's application activation manager, declared here: the build
// targets Windows 7, whose headers leave it out. The methods stand in the
// order of the documented interface (IApplicationActivationManager); only
// the first is called.
#include <objbase.h>
#include <shobjidl.h>

struct ActivationManager : public IUnknown {
  virtual HRESULT STDMETHODCALLTYPE ActivateApplication(LPCWSTR appUserModelId, LPCWSTR arguments, int options,
                                                        DWORD* processId) = 0;
  virtual HRESULT STDMETHODCALLTYPE ActivateForFile(LPCWSTR appUserModelId, IShellItemArray* items, LPCWSTR verb,
                                                    DWORD* processId) = 0;
  virtual HRESULT STDMETHODCALLTYPE ActivateForProtocol(LPCWSTR appUserModelId, IShellItemArray* items,
                                                        DWORD* processId) = 0;
};

// CLSID_ApplicationActivationManager, IID_IApplicationActivationManager.
inline constexpr CLSID kActivationManagerClass = {
    0x45ba127d, 0x10a8, 0x46ea, {0x8a, 0xb7, 0x56, 0xea, 0x90, 0x78, 0x94, 0x3c}};
inline constexpr IID kActivationManagerInterface = {
    0x2e941141, 0x7f97, 0x4756, {0xba, 0x1d, 0x9d, 0xec, 0xde, 0x89, 0x4a, 0x3d}};
