#pragma once
// The window "Pair a phone..." opens: the address to open on the phone and
// the 6-digit code in large type, how long the code still holds, and the
// paired phones, each of which can be removed. Closing it withdraws the code.
// It belongs to the plug-in, which alone holds the code, and is owned by the
// settings window that opened it.
#include <windows.h>

#include <vector>

#include "plugins/phoneremote/pairing_texts.h"
#include "plugins/phoneremote/phone_server.h"
#include "win32/handles.h"

// The window class, and the ids of the controls a test reads.
inline constexpr wchar_t kPairingWindowClass[] = L"KestrumPhonePairing";
inline constexpr int kPairingAddressId = 101;
inline constexpr int kPairingCodeId = 102;
inline constexpr int kPairingExpiryId = 103;
inline constexpr int kPairingPhonesId = 104;
inline constexpr int kPairingRemoveId = 105;
inline constexpr int kPairingNewCodeId = 106;

class PairingWindow {
 public:
  PairingWindow(GuardedBook& book, const PhoneServer& server);
  ~PairingWindow();
  PairingWindow(const PairingWindow&) = delete;
  PairingWindow& operator=(const PairingWindow&) = delete;

  // Opens a new code and brings the window up over owner.
  void Show(HWND owner);
  bool IsOpen() const { return hwnd_ != nullptr; }

 private:
  static LRESULT CALLBACK Procedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
  LRESULT Handle(UINT message, WPARAM wParam, LPARAM lParam);
  void Create(HWND owner);
  void NewCode();
  void Refresh();
  void RemoveSelected();
  void Closed();

  GuardedBook& book_;
  const PhoneServer& server_;
  PairingTexts texts_;  // read as the window is made, in the language then in force
  HWND hwnd_ = nullptr;
  FontHandle codeFont_;
  FontHandle addressFont_;
  FontHandle textFont_;
  std::vector<uint32_t> listedIds_;  // the phones in the list's order
  std::wstring listedText_;          // what the list shows, to refill it only on change
};
