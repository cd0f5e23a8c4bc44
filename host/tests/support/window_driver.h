#pragma once
// Working another process's windows as a user does: clicks, keys and typed
// characters as window messages, and reading back what the controls show.
// Only messages that Windows carries between processes are used.
#include <windows.h>

#include <functional>
#include <string>
#include <vector>

// The first of window's descendants that matches, or null.
HWND FirstDescendant(HWND window, const std::function<bool(HWND)>& matches);
// The first control with this id among window's descendants, or null.
HWND ControlById(HWND window, int id);
std::wstring WindowText(HWND window);
// The window, or the first of its descendants, whose control name (the
// name the language files use, which Kestrum's windows carry as a window
// property) is name; or null.
HWND ControlByName(HWND window, const std::string& name);

// A click on a push button.
void Click(HWND button);
// A left click at a point of window's client area.
void ClickAt(HWND window, int x, int y);
// Types text into window (its focused control's messages), one character at a time.
void Type(HWND window, const std::wstring& text);
// Selects everything in an edit field and types text in its place.
void Retype(HWND edit, const std::wstring& text);
// A key press and release, as the keyboard's messages to window.
void PressKey(HWND window, UINT virtualKey);

// A list box's lines and item data.
std::vector<std::wstring> ListBoxLines(HWND list);
LRESULT ListBoxItemData(HWND list, int index);
// A click on the tick box of line index of a check list.
void ClickCheckBoxOf(HWND list, int index);
// A click on line index of a list box (not its tick box).
void ClickLine(HWND list, int index);

// The texts of one column of a list view in another process, line by line,
// and whether each line is ticked. A list view's messages carry pointers
// that Windows does not carry between processes: the item is read through
// memory lent in the list's process.
std::vector<std::wstring> ListViewColumn(HWND list, int column);
std::vector<bool> ListViewTicks(HWND list);

// Picks item index of a drop-down list as the user would: the selection
// changes and the list's owner is told.
void PickComboItem(HWND combo, int index);
std::vector<std::wstring> ComboItems(HWND combo);

// Moves a tab control to tab index with the arrow keys.
void SelectTab(HWND tabControl, int index);

// Brings control's window to the front and gives control the keyboard
// focus, as a click on it would (sharing the input state of its thread for
// the moment).
void FocusControl(HWND control);

// Makes a small window of this process the foreground window, so that no
// window of another process is in front.
void TakeForeground();

// The current folder and the command line of another process, read from its
// process parameters.
std::wstring CurrentFolderOf(HANDLE process);
std::wstring CommandLineOf(HANDLE process);
