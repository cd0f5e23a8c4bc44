#pragma once
// Control ids of the settings window and the entry dialog. Tools and tests in
// other processes find the controls by these.
#include <windows.h>

namespace settings_ids {
inline constexpr int kCloseButton = IDCANCEL;       // Escape closes the window too
inline constexpr int kReceiverList = 107;           // "ComboBox7"
inline constexpr int kDescriptionFileField = 108;   // "DescriptionFileField"
inline constexpr int kDescriptionFileBrowse = 109;  // "DescriptionFileBrowseButton"
inline constexpr int kPageControl = 200;            // "PageControl1"
inline constexpr int kEntryList = 201;              // "CheckListBox1"
inline constexpr int kAddButton = 202;
inline constexpr int kEditButton = 203;
inline constexpr int kDeleteButton = 204;
inline constexpr int kPathLabel = 205;        // "Label3"
inline constexpr int kMoveUpButton = 207;     // "MoveUpButton"
inline constexpr int kMoveDownButton = 208;   // "MoveDownButton"
inline constexpr int kLanguageList = 210;     // "ComboBox6"
inline constexpr int kPairPhoneButton = 211;  // "PairPhoneButton": shown for a receiver that pairs phones
inline constexpr int kHelpButton = 301;

// Taking programs from the Start menu: the button on the "General" page, and
// the list of its dialog.
inline constexpr int kStartMenuButton = 206;  // "AddFromStartMenuButton"
inline constexpr int kStartMenuList = 501;    // "StartMenuList"

// The hot-key editor on the "General" page.
inline constexpr int kHotKeyGrid = 230;  // "StringGrid1"
inline constexpr int kClearCellButton = 231;
inline constexpr int kClearAllButton = 232;
inline constexpr int kDefaultButton = 233;
inline constexpr int kSaveButton = 234;
inline constexpr int kHeldKeysCheck = 235;  // "HeldKeysCheckBox": the grid shows the keys of a long press

// The "Additional" page.
inline constexpr int kBackgroundBox = 401;     // "ColorBox1"
inline constexpr int kActiveBox = 402;         // "ColorBox2"
inline constexpr int kPassiveBox = 403;        // "ColorBox3"
inline constexpr int kControlListFirst = 410;  // "ComboBox2" to "ComboBox5": up, down, select, hide/show;
                                               // then "ComboBox9": "Show keys", and
                                               // "ComboBox10": "Back to the menu"
inline constexpr int kRowCountList = 420;      // "ComboBox1"
inline constexpr int kSpeedSlider = 421;       // "TrackBar1"
inline constexpr int kMenuDisplayList = 422;   // "MenuDisplayList": the display the menu shows on
inline constexpr int kMenuSizeList = 425;      // "MenuSizeList": Classic, Large, Full screen
inline constexpr int kLongPressEdit = 436;     // "LongPressEdit": "LongPressMs", the long press's threshold

// The entry dialog.
inline constexpr int kNameField = 101;     // "Edit1"
inline constexpr int kPathField = 102;     // "Edit2"
inline constexpr int kBrowseButton = 103;  // "Button3"
// The choices of "&Browse...", and the list of Store apps.
inline constexpr int kBrowseProgramFile = 111;
inline constexpr int kBrowseStoreApp = 112;
inline constexpr int kStoreAppList = 113;      // "ListBox1"
inline constexpr int kNoStoreAppsLabel = 114;  // "Label1"

// The first-start guide ("KestrumGuide"): Enter is Next, Escape closes it.
inline constexpr int kGuideNext = IDOK;
inline constexpr int kGuideClose = IDCANCEL;
inline constexpr int kGuideReceiverList = 601;
inline constexpr int kGuideLines = 602;  // the menu buttons, and what they do
inline constexpr int kGuidePrograms = 603;
inline constexpr int kGuideBack = 604;
inline constexpr int kGuideSkip = 605;
inline constexpr int kGuideStatus = 606;
inline constexpr int kGuideTitle = 607;
inline constexpr int kGuideText = 608;
// "Set up a remote..." of the settings window.
inline constexpr int kSetUpRemoteButton = 302;
}  // namespace settings_ids
