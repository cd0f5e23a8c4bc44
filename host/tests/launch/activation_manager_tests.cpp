// Kestrum's own declaration of the activation manager against the SDK's:
// this file alone asks the headers for Windows 8's declarations, which the
// product's Windows 7 target leaves out.
#undef _WIN32_WINNT
#define _WIN32_WINNT 0x0602
#undef NTDDI_VERSION
#define NTDDI_VERSION 0x06020000
#include <gtest/gtest.h>
#include <windows.h>
#include <initguid.h>
#include <shobjidl.h>

#include <string>

#include "host/launch/activation_manager.h"

namespace {

// The SDK's interface, recording which of its methods a call reached.
class RecordingManager : public IApplicationActivationManager {
 public:
  std::wstring Called;

  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID, void** object) override {
    *object = nullptr;
    return E_NOINTERFACE;
  }
  ULONG STDMETHODCALLTYPE AddRef() override { return 2; }
  ULONG STDMETHODCALLTYPE Release() override { return 1; }
  HRESULT STDMETHODCALLTYPE ActivateApplication(LPCWSTR id, LPCWSTR arguments, ACTIVATEOPTIONS options,
                                                DWORD* processId) override {
    Called = L"ActivateApplication " + std::wstring(id) + (arguments ? L" arguments" : L"") + L" " +
             std::to_wstring(options);
    *processId = 4242;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE ActivateForFile(LPCWSTR id, IShellItemArray*, LPCWSTR, DWORD*) override {
    Called = L"ActivateForFile " + std::wstring(id);
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE ActivateForProtocol(LPCWSTR id, IShellItemArray*, DWORD*) override {
    Called = L"ActivateForProtocol " + std::wstring(id);
    return S_OK;
  }
};

}  // namespace

TEST(StoreAppLaunch, TheActivationManagerIsTheSdksClassInterfaceAndMethodOrder) {
  EXPECT_TRUE(IsEqualCLSID(kActivationManagerClass, CLSID_ApplicationActivationManager));
  EXPECT_TRUE(IsEqualIID(kActivationManagerInterface, IID_IApplicationActivationManager));

  // The object the system hands out has the SDK's layout; each of Kestrum's
  // methods must land in the slot of the same name.
  RecordingManager sdk;
  auto* ours = reinterpret_cast<ActivationManager*>(static_cast<IApplicationActivationManager*>(&sdk));
  DWORD processId = 0;
  EXPECT_EQ(ours->ActivateApplication(L"Contoso.Player_8wekyb3d8bbwe!App", nullptr, AO_NONE, &processId), S_OK);
  EXPECT_EQ(sdk.Called, L"ActivateApplication Contoso.Player_8wekyb3d8bbwe!App 0");
  EXPECT_EQ(processId, 4242u);
  ours->ActivateForFile(L"file", nullptr, nullptr, &processId);
  EXPECT_EQ(sdk.Called, L"ActivateForFile file");
  ours->ActivateForProtocol(L"protocol", nullptr, &processId);
  EXPECT_EQ(sdk.Called, L"ActivateForProtocol protocol");
}
