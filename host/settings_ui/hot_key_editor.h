#pragma once
// The hot-key table of the menu entry shown: a grid of the receiver's
// buttons and the keys each sends, edited by pressing the keys. A check box
// turns the grid to each button's second list, "held": the keys a long
// press sends. A selected
// cell arms key capture: every key-down the message loop takes then becomes
// that button's assignment and reaches no control. Changes stay here until
// "Save", or until the settings window leaves the entry (SaveIfChanged).
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "config/settings_root.h"
#include "host/forms/window.h"
#include "host/remote/active_receiver.h"

class HotKeyEditor {
 public:
  // The editor on page (the settings window's General page).
  HotKeyEditor(Control& page, const SettingsRoot& settingsRoot, const ActiveReceiver& receiver,
               std::function<std::string()> currentEntry);
  ~HotKeyEditor();

  // A new receiver: one row per button, nothing assigned, capture on the
  // first button.
  void SetReceiver(const std::vector<std::wstring>& buttonNames, size_t buttonCount);
  // Loads the entry's table from the menu file and shows it; Save disabled.
  // A malformed stored list stops at its row with an error box.
  void ShowHotKeys(const std::string& entry);
  // Empties both lists of every button.
  void ClearHotKeys();
  // Saves both lists under entry; Save disabled.
  void SaveEditedHotKeys(const std::string& entry);
  // Whether the table shown holds changes that are not saved.
  bool HasUnsavedChanges() const { return unsaved_; }
  // Saves the table under entry when it holds unsaved changes.
  void SaveIfChanged(const std::string& entry) {
    if (unsaved_ && !entry.empty()) SaveEditedHotKeys(entry);
  }
  // The table as shown, unsaved changes included, by button index.
  const std::vector<std::string>& EditedKeyLists() const { return editedKeyLists_; }
  // The same for the long press's lists.
  const std::vector<std::string>& EditedHeldLists() const { return editedHeldLists_; }
  // The table shown was stored by someone else (an edited entry takes it
  // along): Save disabled.
  void MarkSaved() { SetSaveEnabled(false); }
  void SetEnabled(bool enabled);
  void Disarm() { armed_ = false; }
  void SetHeadings(const std::wstring& buttons, const std::wstring& keys);

  // The program-wide message hook's part: a key-down while capture is armed.
  void HandleKey(MSG& msg, bool& handled);
  // A remote press for the settings window: selects the pressed button's
  // row and arms capture there, so the next keys are its assignment.
  void LearnButton(int32_t buttonIndex);

  // Row height and columns for a window at dpi.
  void SetDpi(UINT dpi);
  bool HandleCommand(WORD id, WORD code);
  bool Draw(const DRAWITEMSTRUCT& item);

 private:
  void SetCell(size_t row, const std::wstring& text);
  // The list the grid shows and edits, and showing it in every row.
  std::vector<std::string>& Shown() { return shown_ == HotKeyList::Held ? editedHeldLists_ : editedKeyLists_; }
  void ShowList();
  std::wstring CellText(size_t row) const;
  void SelectRow(int row);
  void SetSaveEnabled(bool enabled);

  const SettingsRoot& settingsRoot_;
  const ActiveReceiver& receiver_;
  std::function<std::string()> currentEntry_;
  std::unique_ptr<Control> label_;
  std::unique_ptr<Window> heading_;
  std::unique_ptr<Control> grid_;
  std::unique_ptr<Control> clearCellButton_;
  std::unique_ptr<Control> clearAllButton_;
  std::unique_ptr<Control> defaultButton_;
  std::unique_ptr<Control> saveButton_;
  std::unique_ptr<Control> heldCheck_;

  std::vector<std::wstring> buttonNames_;
  std::vector<std::string> editedKeyLists_;   // by button index
  std::vector<std::string> editedHeldLists_;  // by button index: a long press's keys
  HotKeyList shown_ = HotKeyList::Press;
  size_t captureRow_ = 0;  // the button index that takes captured keys
  bool armed_ = false;
  bool unsaved_ = false;  // what the Save button shows
  UINT dpi_ = 96;
};
