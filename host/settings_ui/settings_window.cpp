#include "host/settings_ui/settings_window.h"

#include <commctrl.h>

#include <algorithm>
#include <iterator>

#include "common/counted_name.h"
#include "common/text.h"
#include "common/user_error.h"
#include "config/config_files.h"
#include "host/base/application.h"
#include "host/base/builtin_texts.h"
#include "host/forms/colour_box.h"
#include "host/forms/dpi.h"
#include "host/forms/fonts.h"
#include "host/forms/system_controls.h"
#include "host/launch/default_keys.h"
#include "host/launch/program_keys.h"
#include "host/menu/menu_messages.h"
#include "host/remote/active_receiver.h"
#include "host/remote/button_codes.h"
#include "host/settings_ui/menu_copy.h"
#include "host/settings_ui/settings_ids.h"
#include "host/settings_ui/start_menu_dialog.h"
#include "host/settings_ui/start_menu_shortcuts.h"
#include "win32/code_page.h"

namespace {

// The client area at 96 DPI.
constexpr int kWidth96 = 596;
constexpr int kHeight96 = 390;
constexpr DWORD kStyle = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_CLIPCHILDREN;
constexpr DWORD kExStyle = WS_EX_CONTROLPARENT;

using namespace settings_ids;

// The pages in tab order, and the page the window opens on.
enum PageIndex : int { kGeneralPage, kAdditionalPage, kLocalizationPage, kInformationPage };
struct PageSpec {
  const char* name;
  const wchar_t* caption;
};
constexpr PageSpec kPages[] = {
    {"TabSheet1", L"&General"},
    {"TabSheet2", L"Addi&tional"},
    {"TabSheet4", L"Locali&zation"},
    {"TabSheet3", L"&Information"},
};
constexpr int kFirstPage = kAdditionalPage;

}  // namespace

SettingsWindow::SettingsWindow(const SettingsRoot& settingsRoot, const ActiveReceiver& receiver, std::wstring helpFile,
                               Events events)
    : Window("Formx", ControlKind::Form, nullptr),
      settingsRoot_(settingsRoot),
      receiver_(receiver),
      helpFile_(std::move(helpFile)),
      events_(std::move(events)) {
  CreateWindowOfClass(L"TFormx", kExStyle, kStyle, CW_USEDEFAULT, CW_USEDEFAULT, 0, 0, GetSysColorBrush(COLOR_BTNFACE));
  SetCaption(L"Kestrum");
  dpi_ = WindowDpi(Handle());

  font_.reset(MakeDialogFont(dpi_, FW_NORMAL));
  pageControl_ = MakeControl("PageControl1", ControlKind::TabControl, this, WC_TABCONTROLW,
                             WS_TABSTOP | WS_CLIPSIBLINGS, {6, 6, 584, 344}, kPageControl);
  SendMessageW(pageControl_->Handle(), WM_SETFONT, reinterpret_cast<WPARAM>(font_.get()), FALSE);
  for (int i = 0; i < static_cast<int>(std::size(kPages)); ++i) {
    pages_.push_back(std::make_unique<TabPage>(kPages[i].name, this, pageControl_->Handle(), i, Bounds96{}));
    pages_.back()->SetCaption(kPages[i].caption);
  }
  PlacePages();
  helpButton_ = MakeButton("HelpButton", this, {6, 358, 88, 25}, kHelpButton, L"&Help");
  setUpRemoteButton_ =
      MakeButton("SetUpRemoteButton", this, {100, 358, 150, 25}, kSetUpRemoteButton, L"Set up a &remote...");
  closeButton_ = MakeButton("CloseButton", this, {502, 358, 88, 25}, kCloseButton, L"Cl&ose");

  CreateGeneralPage();
  CreateLocalizationPage();
  information_ = std::make_unique<InformationPage>(*pages_[kInformationPage]);
  information_->ApplyContrast(HighContrastOn());
  appearance_ = std::make_unique<AppearancePage>(*pages_[kAdditionalPage], settingsRoot_, receiver_);

  ApplyDpi(dpi_);
  RECT frame{0, 0, ScaleForDpi(kWidth96, dpi_), ScaleForDpi(kHeight96, dpi_)};
  AdjustFrameForDpi(frame, kStyle, kExStyle, dpi_);
  const int width = frame.right - frame.left, height = frame.bottom - frame.top;
  SetWindowPos(Handle(), nullptr, (GetSystemMetrics(SM_CXSCREEN) - width) / 2,
               (GetSystemMetrics(SM_CYSCREEN) - height) / 2, width, height, SWP_NOZORDER | SWP_NOACTIVATE);
  SendMessageW(pageControl_->Handle(), TCM_SETCURSEL, kFirstPage, 0);
  ShowPage(kFirstPage);
  Application::Instance().AddDialogWindow(Handle());
  // Key capture sees the loop's key-downs before they are dispatched; the
  // remote-message component, made later, sees messages first and keeps
  // only the remote's presses.
  keyCaptureHook_ =
      Application::Instance().AddMessageHook([this](MSG& msg, bool& handled) { hotKeys_->HandleKey(msg, handled); });
}

SettingsWindow::~SettingsWindow() { Application::Instance().RemoveDialogWindow(Handle()); }

void SettingsWindow::CreateGeneralPage() {
  Control* page = pages_[kGeneralPage].get();
  entriesGroup_ = MakeGroup("GroupBox1", page, {4, 2, 262, 306});
  entriesLabel_ = MakeLabel("Label1", page, {12, 18, 150, 16}, L"Menu Items:");
  entryList_ = std::make_unique<CheckListBox>("CheckListBox1", page, Bounds96{12, 36, 160, 196}, kEntryList);
  entryList_->OnClickCheck = [this](int index) { OnEntryTicked(index); };
  addButton_ = MakeButton("AddMenuItemButton", page, {178, 36, 80, 25}, kAddButton, L"&Add...");
  editButton_ = MakeButton("EditMenuItemButton", page, {178, 66, 80, 25}, kEditButton, L"&Edit...");
  deleteButton_ = MakeButton("DeleteMenuItemButton", page, {178, 96, 80, 25}, kDeleteButton, L"&Delete");
  moveUpButton_ = MakeButton("MoveUpButton", page, {178, 136, 80, 25}, kMoveUpButton, L"Move &up");
  moveDownButton_ = MakeButton("MoveDownButton", page, {178, 166, 80, 25}, kMoveDownButton, L"Move do&wn");
  startMenuButton_ =
      MakeButton("AddFromStartMenuButton", page, {12, 279, 246, 25}, kStartMenuButton, L"Add from Start menu...");
  applicationLabel_ = MakeLabel("Label2", page, {12, 240, 150, 16}, L"Application:");
  // A long path is cut in its middle; the tooltip shows it whole.
  pathLabel_ = MakeControl("Label3", ControlKind::Label, page, L"STATIC",
                           SS_LEFT | SS_PATHELLIPSIS | SS_NOPREFIX | SS_NOTIFY, {10, 258, 250, 17}, kPathLabel);
  pathLabel_->KeepCaptionInEveryLanguage();
  pathTip_ = CreateWindowExW(WS_EX_TOPMOST, TOOLTIPS_CLASSW, nullptr, WS_POPUP | TTS_NOPREFIX | TTS_ALWAYSTIP, 0, 0, 0,
                             0, Handle(), nullptr, GetModuleHandleW(nullptr), nullptr);
  TTTOOLINFOW tool{};
  tool.cbSize = sizeof tool;
  tool.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
  tool.hwnd = Handle();
  tool.uId = reinterpret_cast<UINT_PTR>(pathLabel_->Handle());
  tool.lpszText = const_cast<wchar_t*>(L"");
  SendMessageW(pathTip_, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&tool));
  hotKeysGroup_ = MakeGroup("GroupBox2", page, {270, 2, 298, 306});
  hotKeys_ = std::make_unique<HotKeyEditor>(*page, settingsRoot_, receiver_, [this] { return currentEntry_; });
  EnableEntryControls(false);
}

void SettingsWindow::CreateLocalizationPage() {
  Control* page = pages_[kLocalizationPage].get();
  languageGroup_ = MakeGroup("GroupBox5", page, {4, 2, 564, 100});
  languageLabel_ = MakeLabel("Label18", page, {16, 22, 250, 16}, L"Select language:");
  languageList_ =
      MakeControl("ComboBox6", ControlKind::ComboBox, page, WC_COMBOBOXW,
                  WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWN | CBS_AUTOHSCROLL, {16, 42, 260, 200}, kLanguageList);
  languageList_->SetEnabled(false);  // no language files yet
  receiverGroup_ = MakeGroup("GroupBox6", page, {4, 110, 564, 164});
  receiverLabel_ = MakeLabel("Label19", page, {16, 130, 250, 16}, L"Select type of device:");
  receiverList_ = MakeControl("ComboBox7", ControlKind::ComboBox, page, WC_COMBOBOXW,
                              WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWNLIST, {16, 150, 260, 200}, kReceiverList);
  // The receiver's state as the tray tip says it; the text comes from the
  // menu window, which asks the plug-in.
  receiverStatus_ = MakeControl("ReceiverStatusLabel", ControlKind::Label, page, L"STATIC",
                                SS_LEFT | SS_NOPREFIX | SS_ENDELLIPSIS, {16, 180, 540, 16}, 0, L"");
  // A new file is read at once: the receiver is activated again, as if
  // chosen anew.
  descriptionFile_ =
      std::make_unique<DescriptionFileChoice>(*page, settingsRoot_, receiver_, [this] { OnReceiverChosen(); });
  // Only a receiver that pairs phones shows it: its plug-in opens the
  // pairing window with the address and the code.
  pairPhoneButton_ = MakeButton("PairPhoneButton", page, {290, 149, 180, 25}, kPairPhoneButton, L"Pair a phone...");
  pairPhoneButton_->SetVisible(false);
}

void SettingsWindow::ShowReceiverStatus(const std::wstring& line) {
  if (receiverStatus_->Caption() != line) receiverStatus_->SetCaption(line);
}

void SettingsWindow::PlacePages() {
  // The pages cover the tab control's display area, which depends on the
  // height of its tabs, and so on its font and DPI.
  const Bounds96& tabs = pageControl_->Bounds();
  RECT area{0, 0, ScaleForDpi(tabs.Width, dpi_), ScaleForDpi(tabs.Height, dpi_)};
  SendMessageW(pageControl_->Handle(), TCM_ADJUSTRECT, FALSE, reinterpret_cast<LPARAM>(&area));
  const auto to96 = [this](int pixels) { return MulDiv(pixels, 96, static_cast<int>(dpi_)); };
  const Bounds96 pageArea{tabs.Left + to96(area.left), tabs.Top + to96(area.top), to96(area.right - area.left),
                          to96(area.bottom - area.top)};
  for (auto& page : pages_) page->SetBounds(pageArea);
}

void SettingsWindow::ApplyDpi(UINT dpi) {
  dpi_ = dpi;
  font_.reset(MakeDialogFont(dpi, FW_NORMAL));
  SendMessageW(pageControl_->Handle(), WM_SETFONT, reinterpret_cast<WPARAM>(font_.get()), FALSE);
  PlacePages();
  LayOut(dpi, font_.get());
  SendMessageW(pathTip_, WM_SETFONT, reinterpret_cast<WPARAM>(font_.get()), FALSE);
  information_->SetDpi(dpi);
  appearance_->SetDpi(dpi);
  hotKeys_->SetDpi(dpi);
  entryList_->SetDpi(dpi);
}

void SettingsWindow::ShowPage(int index) {
  // The others go first, so nothing of theirs stays on the screen above the
  // page shown; then the page is painted whole.
  for (int i = 0; i < static_cast<int>(pages_.size()); ++i) {
    if (i != index) pages_[i]->SetVisible(false);
  }
  pages_[index]->SetVisible(true);
  RedrawWindow(pages_[index]->Handle(), nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
}

void SettingsWindow::CreateInfoLabels() { information_->CreateInfoLabels(); }

void SettingsWindow::SetMenuWindow(HWND menu) {
  menuWindow_ = menu;
  appearance_->SetMenuWindow(menu);
}

void SettingsWindow::LoadAppearance() { appearance_->LoadAppearance(); }

void SettingsWindow::RefillTranslatedLists() {
  appearance_->RefillDisplayList();
  if (!entryNames_.empty() && IsAllPrograms(entryNames_.front())) entryList_->SetText(0, CurrentTexts().allPrograms);
}

bool SettingsWindow::IsAllPrograms(const std::string& entry) { return entry == kAllProgramsSection; }

void SettingsWindow::ApplyMenuControls() { appearance_->ApplyMenuControls(); }

bool SettingsWindow::TakeRemotePress(uint32_t code) {
  if (GetForegroundWindow() != Handle()) return false;
  const int32_t button = ButtonIndexOfCode(buttonCodes_, code);
  // Anywhere but on a menu-button list, the press picks that button's row
  // of the hot-key grid, ready for its keys.
  if (!appearance_->LearnButton(GetFocus(), button)) hotKeys_->LearnButton(button);
  return true;
}

void SettingsWindow::ShowReceivers(const std::vector<std::string>& receiverNames) {
  receiverNames_ = receiverNames;
  for (const std::string& name : receiverNames) {
    const std::wstring text = Widen(name);
    SendMessageW(receiverList_->Handle(), CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text.c_str()));
  }
}

void SettingsWindow::SelectReceiver(size_t index) {
  // Selecting from code sends no change notification.
  SendMessageW(receiverList_->Handle(), CB_SETCURSEL, index, 0);
}

int SettingsWindow::SelectedReceiver() const {
  return static_cast<int>(SendMessageW(receiverList_->Handle(), CB_GETCURSEL, 0, 0));
}

void SettingsWindow::ChooseReceiver(size_t index) {
  SelectReceiver(index);
  OnReceiverChosen();
}

void SettingsWindow::ReloadEntries() {
  const std::string shown = currentEntry_;
  LeaveEntry();
  FillEntryList(shown);
  RebuildMenu();
}

void SettingsWindow::SetReceiverListEnabled(bool enabled) { receiverList_->SetEnabled(enabled); }

void SettingsWindow::ShowSettings() {
  ShowWindow(Handle(), SW_SHOW);
  SetForegroundWindow(Handle());
}

void SettingsWindow::ReloadReceiverSettings(const PluginHost& plugins) {
  plugins_ = &plugins;
  pairPhoneButton_->SetVisible(plugins.OffersPairing());
  buttonCodes_ = plugins.CachedCodes();
  std::vector<std::wstring> buttonNames;
  buttonNames_.clear();
  for (int32_t i = 0; i < plugins.ButtonCount(); ++i) {
    buttonNames_.push_back(CountedNameText(plugins.ButtonName(i)));
    buttonNames.push_back(Widen(buttonNames_.back()));
  }
  hotKeys_->SetReceiver(buttonNames, buttonCodes_.size());
  FillEntryList();
  descriptionFile_->Load();
  appearance_->FillControlLists(buttonNames, buttonCodes_);
}

void SettingsWindow::FillEntryList(const std::string& shown) {
  entryList_->Clear();
  SetPathLabel(L"");
  // The keys for all programs come first, whether the file has them yet or
  // not (saving them makes their section).
  entryNames_ = settingsRoot_.ReadAllMenuEntries(receiver_.MenuFile());
  entryNames_.erase(std::remove_if(entryNames_.begin(), entryNames_.end(), IsAllPrograms), entryNames_.end());
  entryNames_.insert(entryNames_.begin(), kAllProgramsSection);
  for (const std::string& name : entryNames_) {
    entryList_->Add(IsAllPrograms(name) ? CurrentTexts().allPrograms : Widen(name), false);
  }
  EnableEntryControls(true);
  // The first entry of the menu, as the list showed before it had the line
  // for all programs.
  int show = entryNames_.size() > 1 ? 1 : 0;
  for (size_t i = 1; i < entryNames_.size(); ++i) {
    if (settingsRoot_.ReadBool(receiver_.MenuFile(), entryNames_[i], "Visible"))
      entryList_->SetChecked(static_cast<int>(i), true);
    // The file drops the blanks around a name: " Radio " is "Radio".
    if (!shown.empty() && EqualsIgnoreCase(TrimControls(entryNames_[i]), TrimControls(shown))) {
      show = static_cast<int>(i);
    }
  }
  // The receiver may have changed already: nothing is saved here.
  ForgetEntry();
  if (!entryNames_.empty()) {
    entryList_->Select(show);
    ShowEntry(show);
  }
}

void SettingsWindow::ShowEntry(int index) {
  if (entryNames_.empty() || index < 0 || index >= static_cast<int>(entryNames_.size())) return;
  const std::string& name = entryNames_[static_cast<size_t>(index)];
  // The changes of the entry left are saved; a failed write stops here, with
  // them still shown.
  LeaveEntry();
  SetPathLabel(Widen(settingsRoot_.ReadString(receiver_.MenuFile(), name, "ExeFileName", "")));
  currentEntry_ = name;
  shownIndex_ = index;
  hotKeys_->ClearHotKeys();
  hotKeys_->ShowHotKeys(currentEntry_);
  // The keys for all programs are edited here only: never renamed, deleted
  // or moved.
  editButton_->SetEnabled(!IsAllPrograms(name));
  deleteButton_->SetEnabled(!IsAllPrograms(name));
  moveUpButton_->SetEnabled(!IsAllPrograms(name));
  moveDownButton_->SetEnabled(!IsAllPrograms(name));
}

void SettingsWindow::LeaveEntry() {
  if (currentEntry_.empty()) return;
  hotKeys_->SaveIfChanged(currentEntry_);
  ForgetEntry();
}

void SettingsWindow::ForgetEntry() {
  hotKeys_->ClearHotKeys();
  hotKeys_->MarkSaved();
  currentEntry_.clear();
  shownIndex_ = -1;
}

void SettingsWindow::HideSettings() {
  hotKeys_->Disarm();
  LeaveEntry();
  // Shown again, the window shows the entry as the file holds it.
  const int selected = entryList_->Selected();
  if (selected >= 0) ShowEntry(selected);
  ShowWindow(Handle(), SW_HIDE);
}

void SettingsWindow::EnableEntryControls(bool on) {
  hotKeys_->SetEnabled(on);
  editButton_->SetEnabled(on);
  deleteButton_->SetEnabled(on);
  moveUpButton_->SetEnabled(on);
  moveDownButton_->SetEnabled(on);
}

void SettingsWindow::SetPathLabel(const std::wstring& path) {
  pathLabel_->SetCaption(path);
  TTTOOLINFOW tool{};
  tool.cbSize = sizeof tool;
  tool.hwnd = Handle();
  tool.uId = reinterpret_cast<UINT_PTR>(pathLabel_->Handle());
  tool.lpszText = const_cast<wchar_t*>(path.c_str());
  SendMessageW(pathTip_, TTM_UPDATETIPTEXTW, 0, reinterpret_cast<LPARAM>(&tool));
}

void SettingsWindow::RebuildMenu() {
  if (menuWindow_) SendMessageW(menuWindow_, UM_REBUILDMENU, 0, 0);
}

std::string SettingsWindow::FileText(const std::wstring& text) {
  std::string ansi;
  if (!NarrowExactly(text, ansi)) {
    throw UserError("'" + Narrow(text) +
                    "' holds characters that this system's code page cannot store in the menu file");
  }
  return ansi;
}

bool SettingsWindow::RunEntryDialog(const std::wstring& title) {
  // The dialog disables this window while it is open: neither the window
  // nor the tray can start a second edit.
  return entryDialog_->Run(Handle(), title);
}

void SettingsWindow::OnAddEntry() {
  hotKeys_->Disarm();
  if (!entryDialog_ || !RunEntryDialog(CurrentTexts().addEntryTitle)) return;
  const std::wstring name = entryDialog_->EntryName();
  const std::string fileName = FileText(name);
  // Shown at once, like the Start menu's programs, with the keys the
  // receiver's buttons say.
  if (!settingsRoot_.AddVisibleMenuEntries(
          receiver_.MenuFile(), {{fileName, FileText(entryDialog_->ProgramPath()), DefaultKeyLists(buttonNames_)}})) {
    Application::ShowMessage(FormatTranslated(CurrentTexts().duplicateEntry, name), CurrentTexts().errorCaption, MB_OK);
    return;
  }
  LeaveEntry();
  FillEntryList(fileName);
  RebuildMenu();
}

void SettingsWindow::OnAddFromStartMenu() {
  hotKeys_->Disarm();
  // Names are made unique against the file as it is now, which a hand edit
  // may have changed since the list was filled.
  std::vector<StartMenuProgram> offered;
  {
    const HCURSOR previous = SetCursor(LoadCursorW(nullptr, IDC_WAIT));
    offered = StartMenuProgramsToOffer(settingsRoot_.ReadAllMenuEntries(receiver_.MenuFile()));
    SetCursor(previous);
  }
  std::optional<std::vector<StartMenuProgram>> chosen;
  {
    StartMenuDialog dialog(std::move(offered));
    chosen = dialog.Run(Handle());  // with this window disabled, as the entry dialog
  }
  if (!chosen || chosen->empty()) return;
  std::vector<SettingsRoot::NewEntry> entries;
  const std::vector<std::string> keys = DefaultKeyLists(buttonNames_);
  for (const StartMenuProgram& program : *chosen) entries.push_back({program.Name, program.Target, keys});
  if (!settingsRoot_.AddVisibleMenuEntries(receiver_.MenuFile(), entries)) {
    // The file gained one of the names while the list was open: nothing was
    // added, and the box names the first that is taken.
    const std::vector<std::string> now = settingsRoot_.ReadAllMenuEntries(receiver_.MenuFile());
    std::string taken = entries.front().Name;
    for (const SettingsRoot::NewEntry& entry : entries) {
      if (std::any_of(now.begin(), now.end(),
                      [&](const std::string& name) { return EqualsIgnoreCase(name, entry.Name); })) {
        taken = entry.Name;
        break;
      }
    }
    Application::ShowMessage(FormatTranslated(CurrentTexts().duplicateEntry, Widen(taken)), CurrentTexts().errorCaption,
                             MB_OK);
    return;
  }
  // The first new entry is shown.
  LeaveEntry();
  FillEntryList(entries.front().Name);
  RebuildMenu();
}

void SettingsWindow::OnEditEntry() {
  hotKeys_->Disarm();
  const int index = entryList_->Selected();
  if (!entryDialog_ || index < 0 || index >= static_cast<int>(entryNames_.size())) return;
  const std::string oldName = entryNames_[static_cast<size_t>(index)];
  if (IsAllPrograms(oldName)) return;
  entryDialog_->SetFields(Widen(oldName), pathLabel_->Caption());
  if (!RunEntryDialog(CurrentTexts().editEntryTitle)) return;
  const std::wstring name = entryDialog_->EntryName();
  const std::wstring path = entryDialog_->ProgramPath();
  const std::string newName = FileText(name);
  const std::string newPath = FileText(path);
  // The entry takes its new name and program where it stands, with the hot
  // keys shown, a press's and a long press's (unsaved changes included),
  // and its tick, in one replacement of the menu file: a refused name or a
  // failed write leaves the file, the list and the dialog's entry as they were.
  if (!settingsRoot_.ReplaceMenuEntry(receiver_.MenuFile(), oldName, newName, newPath, hotKeys_->EditedKeyLists(),
                                      hotKeys_->EditedHeldLists())) {
    Application::ShowMessage(FormatTranslated(CurrentTexts().duplicateEntry, name), CurrentTexts().errorCaption, MB_OK);
    return;
  }
  hotKeys_->MarkSaved();
  entryNames_[static_cast<size_t>(index)] = newName;
  entryList_->SetText(index, name);
  SetPathLabel(path);
  currentEntry_ = newName;
  RebuildMenu();
}

bool SettingsWindow::ConfirmDelete() {
  const int index = entryList_->Selected();
  const std::wstring text = FormatTranslated(CurrentTexts().deleteQuestion, entryList_->Text(index));
  // The box disables its owner while it is open (which also greys the tray's
  // "Preferences...") and enables it again before it goes, so that Windows
  // gives the activation back to this window and not to another program's.
  const int answer = MessageBoxW(Handle(), text.c_str(), L"Confirm", MB_OKCANCEL | MB_ICONQUESTION);
  return answer == IDOK;
}

void SettingsWindow::OnDeleteEntry() {
  const int index = entryList_->Selected();
  if (index < 0 || index >= static_cast<int>(entryNames_.size()) ||
      IsAllPrograms(entryNames_[static_cast<size_t>(index)]) || !ConfirmDelete()) {
    return;
  }
  settingsRoot_.EraseMenuEntry(receiver_.MenuFile(), entryNames_[static_cast<size_t>(index)]);
  RebuildMenu();
  entryList_->Remove(index);
  entryNames_.erase(entryNames_.begin() + index);
  ForgetEntry();
  const int next = entryNames_.size() > 1 ? 1 : 0;  // the first entry, else the line for all programs
  entryList_->Select(next);
  ShowEntry(next);
}

void SettingsWindow::OnMoveEntryUp() { MoveSelectedEntry(EntryMove::kUp); }

void SettingsWindow::OnMoveEntryDown() { MoveSelectedEntry(EntryMove::kDown); }

void SettingsWindow::MoveSelectedEntry(EntryMove move) {
  hotKeys_->Disarm();
  const int index = entryList_->Selected();
  if (index < 0 || index >= static_cast<int>(entryNames_.size())) return;
  const std::string name = entryNames_[static_cast<size_t>(index)];
  if (IsAllPrograms(name)) return;
  LeaveEntry();
  // The line for all programs stands first wherever the file holds its
  // section: a move onto that section goes on past it, so that every move
  // changes the entries' order as the list shows it.
  const std::vector<std::string> order = settingsRoot_.ReadAllMenuEntries(receiver_.MenuFile());
  const auto at = std::find(order.begin(), order.end(), name);
  const bool down = move == EntryMove::kDown;
  const bool ontoAllPrograms =
      at != order.end() && (down ? std::next(at) != order.end() && IsAllPrograms(*std::next(at))
                                 : at != order.begin() && IsAllPrograms(*std::prev(at)));
  for (int step = ontoAllPrograms ? 2 : 1; step > 0; --step) {
    if (down) {
      settingsRoot_.MoveMenuEntryDown(receiver_.MenuFile(), name);
    } else {
      settingsRoot_.MoveMenuEntryUp(receiver_.MenuFile(), name);
    }
  }
  FillEntryList(name);
  RebuildMenu();
}

void SettingsWindow::OnEntrySelected() {
  const int selected = entryList_->Selected();
  if (selected != shownIndex_) ShowEntry(selected);
}

void SettingsWindow::OnEntryTicked(int index) {
  if (index < 0 || index >= static_cast<int>(entryNames_.size())) return;
  if (IsAllPrograms(entryNames_[static_cast<size_t>(index)])) {
    entryList_->SetChecked(index, false);  // never in the on-screen menu
    return;
  }
  const bool visible = entryList_->Checked(index);
  try {
    settingsRoot_.WriteBool(receiver_.MenuFile(), entryNames_[static_cast<size_t>(index)], "Visible", visible);
  } catch (...) {
    entryList_->SetChecked(index, !visible);  // the tick shows what the file holds
    throw;
  }
  RebuildMenu();
}

void SettingsWindow::ShowLanguages(const std::vector<std::wstring>& languages, size_t selected) {
  HWND box = languageList_->Handle();
  SendMessageW(box, CB_RESETCONTENT, 0, 0);
  for (const std::wstring& language : languages) {
    SendMessageW(box, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(language.c_str()));
  }
  languageList_->SetEnabled(!languages.empty());
  if (!languages.empty()) SendMessageW(box, CB_SETCURSEL, selected, 0);
}

void SettingsWindow::SetGridHeadings(const std::wstring& buttons, const std::wstring& keys) {
  hotKeys_->SetHeadings(buttons, keys);
}

void SettingsWindow::OnLanguageListChange(WORD notification) {
  if (!events_.LanguageChanged) return;
  HWND box = languageList_->Handle();
  if (notification == CBN_SELCHANGE) {
    // The box's own text changes only after this notification: the picked
    // item is the text to come.
    const auto index = SendMessageW(box, CB_GETCURSEL, 0, 0);
    if (index == CB_ERR) return;
    std::wstring item(static_cast<size_t>(SendMessageW(box, CB_GETLBTEXTLEN, index, 0)) + 1, L'\0');
    item.resize(static_cast<size_t>(SendMessageW(box, CB_GETLBTEXT, index, reinterpret_cast<LPARAM>(item.data()))));
    events_.LanguageChanged(item, true);
  } else if (notification == CBN_EDITCHANGE) {
    events_.LanguageChanged(languageList_->Caption(), false);
  }
}

void SettingsWindow::OnReceiverChosen() {
  LeaveEntry();  // the entry belongs to the receiver left
  const int index = SelectedReceiver();
  if (index < 0 || !events_.ReceiverPicked) return;
  const std::string left = receiver_.Name();
  const std::vector<std::string> leftButtons = buttonNames_;
  events_.ReceiverPicked(static_cast<size_t>(index));
  if (receiver_.Name() != left) OfferMenuCopy(left, leftButtons);
}

void SettingsWindow::OfferMenuCopy(const std::string& from, const std::vector<std::string>& fromButtons) {
  // Only into an empty menu of a receiver that works: nothing of the new
  // receiver's is replaced.
  const bool hasEntries =
      std::any_of(entryNames_.begin(), entryNames_.end(), [](const std::string& name) { return !IsAllPrograms(name); });
  if (hasEntries || buttonNames_.empty()) return;
  const std::vector<SettingsRoot::NewEntry> entries =
      EntriesToCopy(settingsRoot_, ActiveReceiver::MenuFileOf(from), fromButtons, buttonNames_);
  if (entries.empty()) return;
  const std::wstring question = FormatTranslated(CurrentTexts().copyMenuQuestion, Widen(from));
  if (MessageBoxW(Handle(), question.c_str(), L"Kestrum", MB_YESNO | MB_ICONQUESTION) != IDYES) return;
  settingsRoot_.AddVisibleMenuEntries(receiver_.MenuFile(), entries);
  FillEntryList();
  RebuildMenu();
}

void SettingsWindow::OnHelp() { helpViewer_.ShowContents(Handle(), helpFile_); }

LRESULT SettingsWindow::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_COMMAND:
      switch (LOWORD(wParam)) {
        case kAddButton:
          OnAddEntry();
          break;
        case kEditButton:
          OnEditEntry();
          break;
        case kStartMenuButton:
          OnAddFromStartMenu();
          break;
        case kDeleteButton:
          OnDeleteEntry();
          break;
        case kMoveUpButton:
          OnMoveEntryUp();
          break;
        case kMoveDownButton:
          OnMoveEntryDown();
          break;
        case kEntryList:
          if (HIWORD(wParam) == LBN_SELCHANGE) OnEntrySelected();
          break;
        case kReceiverList:
          if (HIWORD(wParam) == CBN_SELCHANGE) OnReceiverChosen();
          break;
        case kLanguageList:
          OnLanguageListChange(HIWORD(wParam));
          break;
        case kHelpButton:
          OnHelp();
          break;
        case kSetUpRemoteButton:
          if (events_.SetUpRemote) events_.SetUpRemote();
          break;
        case kPairPhoneButton:
          if (plugins_) plugins_->ShowPairing(Handle());
          break;
        case kCloseButton:
          HideSettings();
          break;
        default:
          // An edit box reports its first text (EN_UPDATE) while the page
          // that makes it is still being made.
          if (!hotKeys_->HandleCommand(LOWORD(wParam), HIWORD(wParam)) &&
              !descriptionFile_->HandleCommand(Handle(), LOWORD(wParam), HIWORD(wParam)) && appearance_) {
            appearance_->HandleCommand(LOWORD(wParam), HIWORD(wParam));
          }
          break;
      }
      return 0;
    case WM_HSCROLL:
      appearance_->HandleScroll(reinterpret_cast<HWND>(lParam), LOWORD(wParam));
      return 0;
    case WM_NOTIFY: {
      const auto* header = reinterpret_cast<const NMHDR*>(lParam);
      if (header->hwndFrom == pageControl_->Handle() && header->code == TCN_SELCHANGE) {
        ShowPage(static_cast<int>(SendMessageW(pageControl_->Handle(), TCM_GETCURSEL, 0, 0)));
      }
      return 0;
    }
    case WM_DRAWITEM: {
      const auto* item = reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
      if (item->CtlID == static_cast<UINT>(kEntryList)) {
        entryList_->Draw(*item);
      } else if (!hotKeys_->Draw(*item)) {
        appearance_->Draw(*item);
      }
      return TRUE;
    }
    case WM_LBUTTONDOWN:
      hotKeys_->Disarm();  // a click on the window's own background
      return 0;
    case WM_HELP:
      OnHelp();
      return TRUE;
    case WM_SYSCOLORCHANGE:
    case WM_SETTINGCHANGE:
      // A high-contrast theme switched on or off, or its colours changed.
      if (information_) information_->ApplyContrast(HighContrastOn());
      return DefaultHandling(message, wParam, lParam);
    case WM_MEASUREITEM: {
      // The colour boxes ask while they are made, before they exist for
      // ApplyDpi; the check list and the grid set their heights themselves.
      auto* item = reinterpret_cast<MEASUREITEMSTRUCT*>(lParam);
      if (item->CtlType == ODT_COMBOBOX) item->itemHeight = static_cast<UINT>(ColourBox::ItemHeight(dpi_));
      return TRUE;
    }
    case WM_DPICHANGED: {
      const auto* suggested = reinterpret_cast<const RECT*>(lParam);
      SetWindowPos(Handle(), nullptr, suggested->left, suggested->top, suggested->right - suggested->left,
                   suggested->bottom - suggested->top, SWP_NOZORDER | SWP_NOACTIVATE);
      ApplyDpi(HIWORD(wParam));
      return 0;
    }
    case WM_CLOSE:
      HideSettings();  // the program goes on in the tray
      return 0;
    case WM_QUERYENDSESSION:
      // Log-off or shutdown is only asked about: agree without asking
      // anything. Another program may still refuse it.
      return TRUE;
    case WM_ENDSESSION:
      // TRUE: the session ends, and so does Kestrum. FALSE: the shutdown
      // was cancelled, and the remote keeps working.
      if (wParam) {
        LeaveEntry();
        if (events_.SessionEnds) events_.SessionEnds();
      }
      return 0;
    default:
      return DefaultHandling(message, wParam, lParam);
  }
}
