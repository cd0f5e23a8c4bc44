#pragma once
// The settings window: the menu entries of the selected receiver and their
// dialog, the receiver list, and the information page. It is made first at
// start and stays hidden until the tray asks for it; closing it only hides
// it. It reaches the on-screen menu only through the menu's control
// messages, and the rest of the program through the events it is given.
#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "host/base/application.h"
#include "host/forms/check_list_box.h"
#include "host/forms/tab_page.h"
#include "host/forms/window.h"
#include "host/remote/plugin_host.h"
#include "host/settings_ui/appearance_page.h"
#include "host/settings_ui/description_file_choice.h"
#include "host/settings_ui/entry_dialog.h"
#include "host/settings_ui/help_viewer.h"
#include "host/settings_ui/hot_key_editor.h"
#include "host/settings_ui/information_page.h"
#include "win32/handles.h"

class SettingsWindow : public Window {
 public:
  struct Events {
    std::function<void(size_t index)> ReceiverPicked;  // the user chose another receiver
    std::function<void()> SessionEnds;                 // the session ends (log-off or shutdown)
    // The language box's text changed: an item was picked (picked true) or
    // the user typed in the box.
    std::function<void(const std::wstring& text, bool picked)> LanguageChanged;
    std::function<void()> SetUpRemote;  // "Set up a remote...": the guide
  };

  // Settings are read and written under settingsRoot; helpFile is the help
  // that F1 and "Help" open.
  SettingsWindow(const SettingsRoot& settingsRoot, const ActiveReceiver& receiver, std::wstring helpFile,
                 Events events);
  ~SettingsWindow() override;

  // Start-up steps, in the order the program runs them.
  // The languages found, with selected preselected (from code: no
  // LanguageChanged). Without languages the box stays disabled.
  void ShowLanguages(const std::vector<std::wstring>& languages, size_t selected);
  std::wstring LanguageText() const { return languageList_->Caption(); }
  // The hot-key grid's column headings, from the language in force.
  void SetGridHeadings(const std::wstring& buttons, const std::wstring& keys);
  // The lists whose items are message texts, after a language was applied.
  void RefillTranslatedLists();
  void ShowReceivers(const std::vector<std::string>& receiverNames);
  void CreateInfoLabels();
  // The active receiver's state under the receiver list.
  void ShowReceiverStatus(const std::wstring& line);
  // Selects a receiver from code: no ReceiverPicked.
  void SelectReceiver(size_t index);
  // Chooses a receiver as the user does in the list (for the guide): it is
  // activated, and its empty menu offered the current one.
  void ChooseReceiver(size_t index);
  // The menu file changed behind the entry list (the guide added entries).
  void ReloadEntries();
  int SelectedReceiver() const;
  void SetReceiverListEnabled(bool enabled);
  void SetMenuWindow(HWND menu);
  void SetEntryDialog(EntryDialog* dialog) { entryDialog_ = dialog; }

  // Everything that belongs to the active receiver, from its own files.
  void ReloadReceiverSettings(const PluginHost& plugins);
  // The stored colours, menu buttons, rows and speed, back on the page and
  // sent to the menu.
  void LoadAppearance();
  // Stores the four menu buttons chosen on the page and sends their codes.
  void ApplyMenuControls();
  // A remote press: while this window is in front, presses are for it (they
  // teach a focused button list that button) and reach nothing else.
  bool TakeRemotePress(uint32_t code);

  void ShowSettings();

 protected:
  LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) override;

 private:
  void CreateGeneralPage();
  void CreateLocalizationPage();
  void ShowPage(int index);
  void PlacePages();
  void ApplyDpi(UINT dpi);

  void ShowEntry(int index);
  // The entry shown is left: its hot-key changes are saved first.
  void LeaveEntry();
  // The entry shown is gone: its hot keys go unsaved.
  void ForgetEntry();
  // Hides the window, the hot-key changes saved.
  void HideSettings();
  bool ConfirmDelete();
  void EnableEntryControls(bool on);
  void SetPathLabel(const std::wstring& path);
  void RebuildMenu();
  // The menu file's form of an entry name or path typed by the user.
  static std::string FileText(const std::wstring& text);
  // The first line of the entry list: the keys for all programs.
  static bool IsAllPrograms(const std::string& entry);

  // Fills the entry list from the menu file, and shows its first entry or
  // the one of that name.
  void FillEntryList(const std::string& shown = "");

  void OnAddEntry();
  void OnAddFromStartMenu();
  void OnEditEntry();
  void OnDeleteEntry();
  void OnMoveEntryUp();
  void OnMoveEntryDown();
  enum class EntryMove { kUp, kDown };
  void MoveSelectedEntry(EntryMove move);
  void OnEntrySelected();
  void OnEntryTicked(int index);
  void OnReceiverChosen();
  // Another receiver was chosen: an empty menu there is offered the menu of
  // the receiver left, keys carried over by button name.
  void OfferMenuCopy(const std::string& from, const std::vector<std::string>& fromButtons);
  void OnLanguageListChange(WORD notification);
  void OnHelp();
  // Runs the entry dialog with the settings window disabled.
  bool RunEntryDialog(const std::wstring& title);

  const SettingsRoot& settingsRoot_;
  const ActiveReceiver& receiver_;
  const std::wstring helpFile_;
  Events events_;
  HWND menuWindow_ = nullptr;
  EntryDialog* entryDialog_ = nullptr;
  UINT dpi_ = 96;
  FontHandle font_;

  std::unique_ptr<Control> pageControl_;
  std::vector<std::unique_ptr<TabPage>> pages_;
  std::unique_ptr<Control> helpButton_;
  std::unique_ptr<Control> setUpRemoteButton_;
  HelpViewer helpViewer_;
  std::unique_ptr<Control> closeButton_;

  // "General": the menu entries.
  std::unique_ptr<Control> entriesGroup_;
  std::unique_ptr<Control> entriesLabel_;
  std::unique_ptr<CheckListBox> entryList_;
  std::unique_ptr<Control> addButton_;
  std::unique_ptr<Control> editButton_;
  std::unique_ptr<Control> deleteButton_;
  std::unique_ptr<Control> startMenuButton_;
  std::unique_ptr<Control> moveUpButton_;
  std::unique_ptr<Control> moveDownButton_;
  std::unique_ptr<Control> applicationLabel_;
  std::unique_ptr<Control> pathLabel_;
  HWND pathTip_ = nullptr;
  std::unique_ptr<Control> hotKeysGroup_;
  std::unique_ptr<HotKeyEditor> hotKeys_;
  MessageHookToken keyCaptureHook_;

  // "Localization": the language and the receiver.
  std::unique_ptr<Control> languageGroup_;
  std::unique_ptr<Control> languageLabel_;
  std::unique_ptr<Control> languageList_;
  std::unique_ptr<Control> receiverGroup_;
  std::unique_ptr<Control> receiverLabel_;
  std::unique_ptr<Control> receiverList_;
  std::unique_ptr<Control> receiverStatus_;
  std::unique_ptr<DescriptionFileChoice> descriptionFile_;
  std::unique_ptr<Control> pairPhoneButton_;
  const PluginHost* plugins_ = nullptr;  // set with the active receiver's settings

  std::unique_ptr<InformationPage> information_;
  std::unique_ptr<AppearancePage> appearance_;
  std::vector<std::string> receiverNames_;

  // The menu file's names of the list's lines, line by line.
  std::vector<std::string> entryNames_;
  // The entry whose path and hot keys are shown; empty when none.
  std::string currentEntry_;
  int shownIndex_ = -1;
  std::vector<int32_t> buttonCodes_;
  std::vector<std::string> buttonNames_;  // the receiver's, by button index
};
