#pragma once
// Control ids of the settings window and the entry dialog. Tools and tests in
// other processes find the controls by these.
#include <windows.h>

namespace settings_ids {
inline constexpr int kCloseButton = IDCANCEL;  // Escape closes the window too
inline constexpr int kReceiverList = 107;      // "ComboBox7"
inline constexpr int kPageControl = 200;       // "PageControl1"
inline constexpr int kEntryList = 201;         // "CheckListBox1"
inline constexpr int kAddButton = 202;
inline constexpr int kEditButton = 203;
inline constexpr int kDeleteButton = 204;
inline constexpr int kPathLabel = 205;         // "Label3"
inline constexpr int kLanguageList = 210;      // "ComboBox6"
inline constexpr int kHelpButton = 301;

// The entry dialog.
inline constexpr int kNameField = 101;         // "Edit1"
inline constexpr int kPathField = 102;         // "Edit2"
inline constexpr int kBrowseButton = 103;      // "Button3"
}  // namespace settings_ids
