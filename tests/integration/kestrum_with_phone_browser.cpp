// Kestrum.exe under Wine with the phone remote as its receiver, and a real
// browser as the phone: headless chromium, driven by
// phone_browser/phone_page_test.js, which starts this program and carries
// out the steps it asks for on its standard output ("PHONE-TEST <step>"),
// answering each on the standard input once done. This side checks what
// each step did: the pairing window's code, opened from the settings window,
// pairs the page; the page's Menu and OK show the menu and start the entry;
// its text arrives in the program, every character; its touchpad moves the
// pointer.
#include <gtest/gtest.h>
#include <windows.h>

#include <filesystem>
#include <iostream>
#include <string>

#include "host/tests/support/kestrum_process.h"
#include "host/tests/support/window_driver.h"
#include "plugins/phoneremote/pairing_window.h"
#include "plugins/phoneremote/phone_buttons.h"
#include "testsupport/build_paths.h"

namespace {
constexpr unsigned kWait = 20000;
constexpr int kPairPhoneButton = 211;  // the settings window's "Pair a phone..."
constexpr char kDriverName[] = "Phone remote";
// UTF-8 of "héllo wörld", as the page types it.
constexpr char kTyped[] = "h\xc3\xa9llo w\xc3\xb6rld";

// One step of the browser, and its answer; empty when the browser side is gone.
std::string Ask(const std::string& step) {
  std::cout << "PHONE-TEST " << step << std::endl;
  std::string answer;
  if (!std::getline(std::cin, answer)) return "";
  if (!answer.empty() && answer.back() == '\r') answer.pop_back();
  return answer;
}

uint16_t FreePort() {
  // The range the phone remote's tests use, moved by the process id so that
  // two runs side by side do not meet.
  return static_cast<uint16_t>(41000 + GetCurrentProcessId() % 2000);
}

HWND ChildWithId(HWND parent, int id) {
  return FirstDescendant(parent, [id](HWND child) { return GetDlgCtrlID(child) == id; });
}

std::string DigitsOf(HWND control) {
  wchar_t text[64] = {};
  GetWindowTextW(control, text, 64);
  std::string digits;
  for (const wchar_t* c = text; *c; ++c) {
    if (*c >= L'0' && *c <= L'9') digits += static_cast<char>(*c);
  }
  return digits;
}

TEST(KestrumWithPhoneBrowser, APairedBrowserStartsAnEntryTypesTextAndMovesThePointer) {
  KestrumFolder folder;
  const uint16_t port = FreePort();
  std::filesystem::copy_file(StageDir() + "\\Drivers\\PhoneRemote.dll", folder.Path("Drivers\\PhoneRemote.dll"));
  folder.Write("Drivers\\Phone remote\\PhoneRemote.ini", "[Server]\r\nPort=" + std::to_string(port) + "\r\n");
  const std::string logger = folder.AddProgram("phone_char_logger", "apps\\chars.exe");
  folder.Write(std::string("Drivers\\") + kDriverName + "\\DuMenu.ini",
               "[Typing]\r\nExeFileName=" + logger + "\r\nVisible=1\r\n");
  folder.StoreMenuButtons(kDriverName, PhoneButtonCode("Up"), PhoneButtonCode("Down"), PhoneButtonCode("OK"),
                          PhoneButtonCode("Menu"));

  KestrumProcess kestrum(folder);
  const HWND menu = kestrum.WaitForMenuWindow();
  ASSERT_NE(menu, nullptr);
  ASSERT_TRUE(WaitUntil([&] { return kestrum.MenuRowTexts() == std::vector<std::string>{"Typing"}; }, kWait));

  // "Pair a phone..." is on the receiver's page for this receiver.
  const HWND settings = kestrum.FindWindowOfClass("TFormx");
  ASSERT_NE(settings, nullptr);
  const HWND pairButton = ChildWithId(settings, kPairPhoneButton);
  ASSERT_NE(pairButton, nullptr);
  // Shown once the receiver's activation has reached the settings window,
  // which may come after the menu's first rows.
  EXPECT_TRUE(WaitUntil([&] { return (GetWindowLongW(pairButton, GWL_STYLE) & WS_VISIBLE) != 0; }, kWait));
  PostMessageW(settings, WM_COMMAND, MAKEWPARAM(kPairPhoneButton, BN_CLICKED), reinterpret_cast<LPARAM>(pairButton));
  const HWND pairing = kestrum.WaitForWindowOfClass("KestrumPhonePairing", kWait);
  ASSERT_NE(pairing, nullptr);
  std::string code;
  ASSERT_TRUE(WaitUntil([&] { return (code = DigitsOf(GetDlgItem(pairing, kPairingCodeId))).size() == 6; }, kWait));

  ASSERT_EQ(Ask("open http://127.0.0.1:" + std::to_string(port) + "/ " + code), "paired");
  PostMessageW(pairing, WM_CLOSE, 0, 0);
  ASSERT_TRUE(WaitUntil([&] { return !IsWindow(pairing); }, kWait));
  ASSERT_TRUE(kestrum.Settle());

  ASSERT_EQ(Ask("press Menu"), "done");
  ASSERT_TRUE(WaitForVisible(menu, true, kWait)) << "the page's Menu did not show the menu";
  ASSERT_TRUE(kestrum.Settle());
  ASSERT_EQ(Ask("press OK"), "done");
  ASSERT_TRUE(WaitUntil([&] { return folder.Read("apps\\chars.exe.log").find("ready") != std::string::npos; }, kWait))
      << "the page's OK did not start the entry";
  HWND program = nullptr;
  ASSERT_TRUE(WaitUntil([&] { return (program = FindWindowA("PhoneTestCharLogger", nullptr)) != nullptr; }, kWait));
  ASSERT_TRUE(WaitUntil([&] { return GetForegroundWindow() == program; }, kWait));

  ASSERT_EQ(Ask("type"), "done");
  EXPECT_TRUE(WaitUntil([&] { return folder.Read("apps\\chars.exe.chars") == kTyped; }, kWait))
      << "arrived: " << folder.Read("apps\\chars.exe.chars");

  POINT before{};
  GetCursorPos(&before);
  ASSERT_EQ(Ask("move"), "done");
  POINT after{};
  EXPECT_TRUE(WaitUntil(
      [&] {
        GetCursorPos(&after);
        return after.x != before.x || after.y != before.y;
      },
      kWait))
      << "the touchpad did not move the pointer";
  EXPECT_EQ(Ask("quit"), "bye");
  PostMessageW(program, WM_CLOSE, 0, 0);
  EXPECT_TRUE(kestrum.Running());
}
}  // namespace
