/*
 * Runs the first-start guide, a window with four steps: choosing the receiver, setting the menu
 * buttons, adding Start menu programs, and trying the menu. ShowStep chooses which of the
 * overlapping lists is visible and refreshes that step's contents. Next stores each step's result
 * before moving on: the menu buttons go to the receiver's preferences file, and the ticked
 * programs go to its menu file. While the window is in front, remote presses arrive through
 * TakeRemotePress; they either teach the asked role or act through the buttons set so far.
 * buttons_, learning_, statusLine_, receiverOrder_ and offered_ are shared by the steps and
 * persist when the user moves back and forth.
 */
#include "host/settings_ui/guide_window.h"

#include <algorithm>

#include "common/counted_name.h"
#include "common/text.h"
#include "config/config_files.h"
#include "host/base/application.h"
#include "host/base/builtin_texts.h"
#include "host/forms/dpi.h"
#include "host/forms/fonts.h"
#include "host/forms/system_controls.h"
#include "host/launch/default_keys.h"
#include "host/remote/button_codes.h"
#include "host/settings_ui/settings_ids.h"
#include "host/settings_ui/start_menu_shortcuts.h"
#include "win32/code_page.h"

namespace {

using namespace settings_ids;

// Client size at 96 DPI; the constructor scales it for the window's DPI.
constexpr int kWidth96 = 520;
constexpr int kHeight96 = 378;
// No sizing border and no maximize box, so the fixed layout keeps its size.
constexpr DWORD kStyle = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | WS_CLIPCHILDREN;
constexpr DWORD kExStyle = WS_EX_CONTROLPARENT | WS_EX_APPWINDOW;

// Where the menu buttons are stored, as the "Additional" page stores them.
constexpr char kControlSection[] = "MenuControlButtons";
// Each key's index matches Role and the MenuButtons order, so buttons_[role] is stored under
// kRoleKeys[role].
constexpr const char* kRoleKeys[kMenuButtonRoles] = {"Up", "Down", "Selected", "HideShow", "KeyHelp"};
enum Role : size_t { kUp, kDown, kSelect, kHideShow, kKeyHelp };

// Redrawing is switched off while the lines are replaced and the whole list is repainted
// afterwards. A selected value of -1 leaves no line selected.
void SetListLines(HWND list, const std::vector<std::wstring>& lines, int selected) {
  SendMessageW(list, WM_SETREDRAW, FALSE, 0);
  SendMessageW(list, LB_RESETCONTENT, 0, 0);
  for (const std::wstring& line : lines) SendMessageW(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(line.c_str()));
  SendMessageW(list, LB_SETCURSEL, selected, 0);
  SendMessageW(list, WM_SETREDRAW, TRUE, 0);
  InvalidateRect(list, nullptr, TRUE);
}

}  // namespace

GuideWindow::GuideWindow(Parts parts) : Window("FormGuide", ControlKind::Form, nullptr), parts_(std::move(parts)) {
  CreateWindowOfClass(L"KestrumGuide", kExStyle, kStyle, CW_USEDEFAULT, CW_USEDEFAULT, 0, 0,
                      GetSysColorBrush(COLOR_BTNFACE));
  title_ = MakeControl("GuideTitle", ControlKind::Other, this, L"STATIC", SS_LEFT | SS_NOPREFIX, {16, 12, 488, 22},
                       kGuideTitle);
  text_ = MakeControl("GuideText", ControlKind::Other, this, L"STATIC", SS_LEFT | SS_NOPREFIX, {16, 40, 488, 48},
                      kGuideText);
  // receivers_, lines_ and programs_ start at the same spot; ShowStep makes one of them visible at
  // a time.
  receivers_ = MakeControl("GuideReceivers", ControlKind::ListBox, this, L"LISTBOX",
                           WS_TABSTOP | WS_VSCROLL | WS_BORDER | LBS_NOTIFY | LBS_NOINTEGRALHEIGHT, {16, 92, 488, 178},
                           kGuideReceiverList);
  status_ = MakeControl("GuideStatus", ControlKind::Other, this, L"STATIC", SS_LEFT | SS_NOPREFIX, {16, 278, 488, 34},
                        kGuideStatus);
  lines_ = MakeControl("GuideLines", ControlKind::ListBox, this, L"LISTBOX",
                       WS_TABSTOP | WS_VSCROLL | WS_BORDER | LBS_NOINTEGRALHEIGHT, {16, 92, 488, 226}, kGuideLines);
  programs_ = std::make_unique<CheckListBox>("GuidePrograms", this, Bounds96{16, 92, 488, 226}, kGuidePrograms);
  backButton_ = MakeButton("GuideBackButton", this, {184, 336, 100, 27}, kGuideBack, L"< &Back");
  skipButton_ = MakeButton("GuideSkipButton", this, {292, 336, 100, 27}, kGuideSkip, L"S&kip");
  nextButton_ = MakeButton("GuideNextButton", this, {400, 336, 104, 27}, kGuideNext, L"&Next >");
  SendMessageW(nextButton_->Handle(), BM_SETSTYLE, BS_DEFPUSHBUTTON, TRUE);

  ApplyDpi(WindowDpi(Handle()));
  // The frame size is derived from the scaled client size and centred on the primary screen.
  RECT frame{0, 0, ScaleForDpi(kWidth96, dpi_), ScaleForDpi(kHeight96, dpi_)};
  AdjustFrameForDpi(frame, kStyle, kExStyle, dpi_);
  const int width = frame.right - frame.left, height = frame.bottom - frame.top;
  SetWindowPos(Handle(), nullptr, (GetSystemMetrics(SM_CXSCREEN) - width) / 2,
               (GetSystemMetrics(SM_CYSCREEN) - height) / 2, width, height, SWP_NOZORDER | SWP_NOACTIVATE);
  // Paired with RemoveDialogWindow in the destructor.
  Application::Instance().AddDialogWindow(Handle());
}

GuideWindow::~GuideWindow() { Application::Instance().RemoveDialogWindow(Handle()); }

void GuideWindow::ApplyDpi(UINT dpi) {
  dpi_ = dpi;
  font_.reset(MakeDialogFont(dpi, FW_NORMAL, 9));
  titleFont_.reset(MakeDialogFont(dpi, FW_BOLD, 11));
  LayOut(dpi, font_.get());
  // The title's bold, larger font is sent after LayOut, which is given the normal font.
  SendMessageW(title_->Handle(), WM_SETFONT, reinterpret_cast<WPARAM>(titleFont_.get()), TRUE);
  programs_->SetDpi(dpi);
}

void GuideWindow::Start() {
  const MessageTexts& texts = CurrentTexts();
  SetCaption(texts.guideCaption);
  backButton_->SetCaption(texts.guideBack);
  skipButton_->SetCaption(texts.guideSkip);
  // Each Start drops the programs offered before and presets the menu buttons again from the
  // active receiver.
  offered_.clear();
  programs_->Clear();
  PrepareMenuButtons();
  ShowStep(kChooseRemote);
  ShowWindow(Handle(), SW_SHOW);
  SetForegroundWindow(Handle());
}

// The names by button index of the active receiver's buttons, in the form that PresetMenuButtons
// and DefaultKeyLists take.
std::vector<std::string> GuideWindow::ButtonNames() const {
  std::vector<std::string> names;
  for (int32_t i = 0; i < parts_.plugins.ButtonCount(); ++i)
    names.push_back(CountedNameText(parts_.plugins.ButtonName(i)));
  return names;
}

std::wstring GuideWindow::ButtonText(int32_t index) const {
  // -1, or an index past the receiver's buttons, shows as the "no button" text.
  if (index < 0 || index >= parts_.plugins.ButtonCount()) return CurrentTexts().guideNoButton;
  return Widen(CountedNameText(parts_.plugins.ButtonName(index)));
}

std::wstring GuideWindow::RoleText(size_t role) const {
  const MessageTexts& texts = CurrentTexts();
  const std::wstring* roles[kMenuButtonRoles] = {&texts.guideRoleUp, &texts.guideRoleDown, &texts.guideRoleSelect,
                                                 &texts.guideRoleHideShow, &texts.guideRoleKeyHelp};
  return role < kMenuButtonRoles ? *roles[role] : std::wstring();
}

void GuideWindow::ShowStep(Step step) {
  step_ = step;
  const MessageTexts& texts = CurrentTexts();
  // Only the current step's controls are shown. Skip is hidden here, and ShowMenuButtons shows it
  // again while a role is being asked.
  receivers_->SetVisible(step == kChooseRemote);
  status_->SetVisible(step == kChooseRemote);
  lines_->SetVisible(step == kMenuButtons || step == kTryIt);
  programs_->SetVisible(step == kPrograms);
  backButton_->SetEnabled(step != kChooseRemote);
  skipButton_->SetVisible(false);
  nextButton_->SetCaption(step == kTryIt ? texts.guideFinish : texts.guideNext);
  switch (step) {
    case kChooseRemote:
      title_->SetCaption(texts.guideStep1);
      text_->SetCaption(texts.guideStep1Text);
      FillReceivers();
      break;
    case kMenuButtons:
      title_->SetCaption(texts.guideStep2);
      ShowMenuButtons();
      break;
    case kPrograms:
      title_->SetCaption(texts.guideStep3);
      text_->SetCaption(texts.guideStep3Text);
      // Programs are searched again only while offered_ is empty: after Start, after a failed add,
      // or when every offered program has been added.
      if (offered_.empty()) FillPrograms();
      break;
    case kTryIt:
      title_->SetCaption(texts.guideStep4);
      text_->SetCaption(texts.guideStep4Text);
      ShowTryIt();
      break;
  }
}

void GuideWindow::FillReceivers() {
  const std::vector<std::string>& names = parts_.plugins.ReceiverNames();
  const int active = parts_.settings.SelectedReceiver();
  // The active receiver counts as needing nothing once it works.
  const bool activeWorks = statusLine_.find(CurrentTexts().receiverReady) != std::wstring::npos;
  // names[active] is read only when active is not negative. An empty ready name puts only the
  // fixed list's receivers first.
  receiverOrder_ = GuideReceiverOrder(names, activeWorks && active >= 0 ? names[static_cast<size_t>(active)] : "");
  std::vector<std::wstring> lines;
  int selected = -1;
  for (size_t line = 0; line < receiverOrder_.size(); ++line) {
    const size_t index = receiverOrder_[line];
    const bool isActive = static_cast<int>(index) == active;
    if (isActive) selected = static_cast<int>(line);
    // Once there is a status, the active receiver's line shows it in place of the receiver's name.
    lines.push_back(isActive && !statusLine_.empty() ? statusLine_ : Widen(names[index]));
  }
  SetListLines(receivers_->Handle(), lines, selected);
  status_->SetCaption(statusLine_);
}

void GuideWindow::ShowReceiverStatus(const std::wstring& line) {
  // A repeated status changes nothing and does not refill the list.
  if (line == statusLine_) return;
  statusLine_ = line;
  if (step_ == kChooseRemote && IsWindowVisible(Handle())) FillReceivers();
}

void GuideWindow::ReceiverChosen() {
  const auto line = static_cast<int>(SendMessageW(receivers_->Handle(), LB_GETCURSEL, 0, 0));
  if (line < 0 || static_cast<size_t>(line) >= receiverOrder_.size()) return;
  const size_t index = receiverOrder_[static_cast<size_t>(line)];
  // Choosing the receiver that is already active does nothing.
  if (static_cast<int>(index) == parts_.settings.SelectedReceiver()) return;
  statusLine_.clear();  // the next status is the new receiver's
  parts_.settings.ChooseReceiver(index);
  // The new receiver has other buttons, so the preset or the learning starts over.
  PrepareMenuButtons();
  FillReceivers();
}

void GuideWindow::PrepareMenuButtons() {
  const MenuButtons preset = PresetMenuButtons(ButtonNames());
  // If every steering role is preset there is nothing to learn. For example, a receiver with up,
  // down and ok but none of start, menu or home gives {0, 1, 2, -1, x}: all four steering roles
  // are cleared and asked for, and only x, the preset "Show keys" button, is kept.
  if (SteersTheMenu(preset)) {
    buttons_ = preset;
    learning_.reset();
    return;
  }
  buttons_ = MenuButtons{-1, -1, -1, -1, preset[kKeyHelp]};
  learning_ = std::make_unique<MenuButtonLearning>(buttons_);
}

void GuideWindow::ShowMenuButtons() {
  const MessageTexts& texts = CurrentTexts();
  const bool asking = learning_ && !learning_->Done();
  std::vector<std::wstring> lines;
  for (size_t role = 0; role < kMenuButtonRoles; ++role) {
    const bool asked = asking && learning_->Asked() == role;
    // The arrow marks the role being asked for; the other lines are indented by the same width.
    lines.push_back(std::wstring(asked ? L"\u25b6 " : L"   ") + RoleText(role) + L": " + ButtonText(buttons_[role]));
  }
  SetListLines(lines_->Handle(), lines, -1);
  if (!learning_) {
    text_->SetCaption(texts.guideStep2Known);
  } else if (asking) {
    text_->SetCaption(FormatTranslated(texts.guidePress, RoleText(learning_->Asked())));
  } else {
    text_->SetCaption(texts.guideLearned);
  }
  skipButton_->SetVisible(asking);
}

void GuideWindow::StoreMenuButtons() {
  for (size_t role = 0; role < kMenuButtonRoles; ++role) {
    // All five roles are written, -1 for none, under the same keys the "Additional" page reads.
    parts_.settingsRoot.WriteInt(parts_.receiver.PreferencesFile(), kControlSection, kRoleKeys[role], buttons_[role]);
  }
  // The "Additional" page shows them, and the menu takes them at once.
  parts_.settings.LoadAppearance();
  parts_.settings.ApplyMenuControls();
}

void GuideWindow::FillPrograms() {
  // A wait cursor is shown during the search, which runs on the window's thread.
  const HCURSOR previous = SetCursor(LoadCursorW(nullptr, IDC_WAIT));
  offered_ = StartMenuProgramsToOffer(parts_.settingsRoot.ReadAllMenuEntries(parts_.receiver.MenuFile()));
  SetCursor(previous);
  programs_->Clear();
  for (const StartMenuProgram& program : offered_) programs_->Add(Widen(program.Name), false);
  // The first program is selected, so Up and Down on the remote have a line to start from.
  if (!offered_.empty()) programs_->Select(0);
}

void GuideWindow::AddTickedPrograms() {
  std::vector<SettingsRoot::NewEntry> entries;
  // Every added program gets the same default key lists for the receiver's buttons.
  const std::vector<std::string> keys = DefaultKeyLists(ButtonNames());
  std::vector<size_t> added;
  for (size_t i = 0; i < offered_.size(); ++i) {
    if (!programs_->Checked(static_cast<int>(i))) continue;
    entries.push_back({offered_[i].Name, offered_[i].Target, keys});
    added.push_back(i);
  }
  // With nothing ticked, the menu file is left untouched.
  if (entries.empty()) return;
  if (!parts_.settingsRoot.AddVisibleMenuEntries(parts_.receiver.MenuFile(), entries)) {
    // The file gained one of the names meanwhile: offered anew.
    offered_.clear();
    FillPrograms();
    return;
  }
  // What was added is no longer offered, should the user come back.
  for (auto i = added.rbegin(); i != added.rend(); ++i) {
    // Erased from the back, so the indices still waiting to be erased stay valid in both offered_
    // and the list.
    offered_.erase(offered_.begin() + static_cast<std::ptrdiff_t>(*i));
    programs_->Remove(static_cast<int>(*i));
  }
  parts_.settings.ReloadEntries();
}

void GuideWindow::ShowTryIt() {
  std::vector<std::wstring> lines;
  for (size_t role = 0; role < kMenuButtonRoles; ++role) {
    // Roles without a button are left out.
    if (buttons_[role] >= 0) lines.push_back(ButtonText(buttons_[role]) + L" \u2014 " + RoleText(role));
  }
  SetListLines(lines_->Handle(), lines, -1);
  // The menu is shown so that the buttons can be tried on it.
  if (parts_.showMenu) parts_.showMenu();
}

void GuideWindow::NextClick() {
  switch (step_) {
    case kChooseRemote:
      ShowStep(kMenuButtons);
      break;
    case kMenuButtons:
      StoreMenuButtons();
      ShowStep(kPrograms);
      break;
    case kPrograms:
      AddTickedPrograms();
      ShowStep(kTryIt);
      break;
    case kTryIt:
      ShowWindow(Handle(), SW_HIDE);
      // Finish hides the guide before the finished callback runs.
      if (parts_.finished) parts_.finished();
      break;
  }
}

void GuideWindow::BackClick() {
  // The first step has no previous step.
  if (step_ != kChooseRemote) ShowStep(static_cast<Step>(step_ - 1));
}

void GuideWindow::SkipClick() {
  // Skip only acts while learning on the menu-buttons step.
  if (!learning_ || step_ != kMenuButtons) return;
  learning_->Skip();
  buttons_ = learning_->Buttons();
  ShowMenuButtons();
}

std::optional<size_t> GuideWindow::RoleOf(int32_t buttonIndex) const {
  if (buttonIndex < 0) return std::nullopt;
  for (size_t role = 0; role < kMenuButtonRoles; ++role) {
    if (buttons_[role] == buttonIndex) return role;
  }
  return std::nullopt;
}

void GuideWindow::MoveSelection(int by) {
  if (step_ != kPrograms || programs_->Count() == 0) return;
  // Clamped, so Up on the first line or Down on the last stays put. For example, Selected() of -1
  // with by = -1 gives 0.
  const int next = std::clamp(programs_->Selected() + by, 0, programs_->Count() - 1);
  programs_->Select(next);
}

bool GuideWindow::TakesRemotePresses() const {
  // On its last step the menu is on screen and takes the presses itself.
  return IsWindowVisible(Handle()) && GetForegroundWindow() == Handle() && step_ != kTryIt;
}

bool GuideWindow::TakeRemotePress(uint32_t code) {
  if (!TakesRemotePresses()) return false;
  // The pressed code becomes the active receiver's button index.
  const int32_t index = ButtonIndexOfCode(parts_.plugins.CachedCodes(), code);
  // While learning, every press goes to the asked role; a refused press changes nothing but is
  // still reported as taken.
  if (step_ == kMenuButtons && learning_ && !learning_->Done()) {
    if (learning_->Press(index)) {
      buttons_ = learning_->Buttons();
      ShowMenuButtons();
    }
    return true;
  }
  // Otherwise the button's role decides; a button with no role is taken and ignored.
  const std::optional<size_t> role = RoleOf(index);
  if (!role) return true;
  switch (*role) {
    case kUp:
      MoveSelection(-1);
      break;
    case kDown:
      MoveSelection(1);
      break;
    case kSelect:
      // On the programs step, Select ticks or unticks the selected line; on other steps it acts as
      // Next.
      if (step_ == kPrograms && programs_->Selected() >= 0) {
        programs_->SetChecked(programs_->Selected(), !programs_->Checked(programs_->Selected()));
      } else {
        NextClick();
      }
      break;
    // Hide/Show acts as Next on every step.
    case kHideShow:
      NextClick();
      break;
    // "Show keys" does nothing in the guide.
    default:
      break;
  }
  return true;
}

LRESULT GuideWindow::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_COMMAND:
      switch (LOWORD(wParam)) {
        case kGuideNext:
          NextClick();
          break;
        case kGuideBack:
          BackClick();
          break;
        case kGuideSkip:
          SkipClick();
          break;
        case kGuideClose:
          ShowWindow(Handle(), SW_HIDE);
          break;
        case kGuideReceiverList:
          if (HIWORD(wParam) == LBN_SELCHANGE) ReceiverChosen();
          break;
        default:
          break;
      }
      return 0;
    case WM_DRAWITEM: {
      const auto* item = reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
      // Only the program check list is owner-drawn here.
      if (item->CtlID == static_cast<UINT>(kGuidePrograms)) programs_->Draw(*item);
      return TRUE;
    }
    case WM_MEASUREITEM:
      return TRUE;  // the check list sets its line height itself
    case WM_DPICHANGED: {
      const auto* suggested = reinterpret_cast<const RECT*>(lParam);
      // Takes the position and size that Windows suggests for the new DPI, then lays the window
      // out again.
      SetWindowPos(Handle(), nullptr, suggested->left, suggested->top, suggested->right - suggested->left,
                   suggested->bottom - suggested->top, SWP_NOZORDER | SWP_NOACTIVATE);
      ApplyDpi(HIWORD(wParam));
      return 0;
    }
    case WM_CLOSE:
      // Closing only hides the window, so the guide keeps its object and its state.
      ShowWindow(Handle(), SW_HIDE);
      return 0;
    default:
      return DefaultHandling(message, wParam, lParam);
  }
}
