#pragma once
// A running Kestrum.exe whose settings window a test works as a user does:
// the tray opens it, and clicks, ticks, typed characters and keys reach its
// controls as window messages from the test's process.
#include <gtest/gtest.h>
#include <windows.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "host/menu/menu_messages.h"
#include "host/settings_ui/settings_ids.h"
#include "host/tests/support/kestrum_process.h"
#include "host/tests/support/window_driver.h"

inline constexpr unsigned kSettingsWait = 15000;
inline constexpr uint32_t kHideShowCode = 28;  // the menu's built-in hide/show code
enum SettingsTab { kGeneralTab = 0, kAdditionalTab = 1, kLocalizationTab = 2, kInformationTab = 3 };

std::vector<std::wstring> Wide(const std::vector<std::string>& texts);

class SettingsWindowTest : public testing::Test {
 protected:
  // Kestrum with these plug-ins, storedReceiver stored as the chosen one.
  void Start(const std::vector<std::string>& plugins, const std::string& storedReceiver,
             const std::string& morePreferences = "");
  // Whether the plug-in of this receiver was polled since the last call.
  bool Polled(const std::string& receiver);
  static std::string PluginFile(const std::string& receiver);
  static std::string ReceiverOf(const std::string& plugin);

  // A left click on the tray icon opens the settings window, and so does
  // "Preferences...", the first item of the icon's pop-up menu.
  enum class From { LeftClick, PopupMenu };
  void OpenSettings(int tab, From from = From::LeftClick);
  HWND Control(int id) { return ControlById(settings, id); }
  // The place of a receiver in the receiver list (the folder's order), or -1.
  int ReceiverIndex(const std::wstring& name);

  // Waits for Kestrum's pop-up menu and chooses its item of this place
  // (from 0) with the keys, as a user does; false when no menu comes up.
  bool ChooseFromPopupMenu(int item);
  // Clicks a button that opens the entry dialog, and waits for the dialog.
  HWND OpenDialog(int button);
  // Enter in the path field presses the default button, OK.
  bool Confirm(HWND dialog);

  // What the on-screen menu shows once the remote brings it up. The
  // settings window is put behind first: while it is in front, presses are
  // for it.
  std::vector<std::string> MenuRowsShown();

  // The entry list's lines of the menu's entries, and their ticks: all but
  // the first line, which is always the one for all programs.
  std::vector<std::wstring> Lines();
  std::vector<bool> Ticks();
  // The list's line of the menu's entry i (from 0).
  static int EntryLine(int i) { return i + 1; }
  std::wstring PathLabel() { return WindowText(Control(settings_ids::kPathLabel)); }
  // Waits until everything posted to Kestrum so far has been handled.
  void Settle();
  // The box of this caption: its text, after which it is answered with OK.
  std::string AnswerBox(const std::string& caption);

  KestrumFolder folder;
  // Variables ("NAME=value") added to Kestrum's environment by Start.
  std::vector<std::wstring> environment;
  std::unique_ptr<KestrumProcess> kestrum;
  std::map<std::string, size_t> pollsSeen;
  HWND menu = nullptr;
  HWND settings = nullptr;
  HWND entryList = nullptr;
};
