#include "host/menu/menu_window.h"

#include <algorithm>
#include <cstring>
#include <optional>
#include <vector>

#include "common/counted_name.h"
#include "common/text.h"
#include "config/config_files.h"
#include "host/base/application.h"
#include "host/base/builtin_texts.h"
#include "host/base/foreground.h"
#include "host/base/message_box_answers.h"
#include "host/forms/dpi.h"
#include "host/forms/paint_scopes.h"
#include "host/launch/system_key_names.h"
#include "host/menu/control_messages.h"
#include "host/menu/displays.h"
#include "host/menu/menu_messages.h"
#include "host/menu/unanswering_name.h"
#include "host/remote/active_receiver.h"
#include "host/remote/button_codes.h"
#include "win32/code_page.h"

namespace {

// The Classic window at 96 DPI; it is scaled to the DPI of its monitor.
constexpr int kWidth96 = kClassicWidth96;
constexpr int kHeight96 = kClassicHeight96;
constexpr UINT_PTR kPollTimer = 1;
constexpr UINT_PTR kTrayRetryTimer = 2;
constexpr UINT_PTR kStatusTimer = 3;
constexpr UINT_PTR kHandOffTimer = 4;
// Runs while a button is down and something of its press is due (press_timing.h).
constexpr UINT_PTR kPressTimer = 5;
// How often the front is looked at while a start is recent, for the copy of
// the program that a new copy hands over to.
constexpr UINT kHandOffLookMs = 250;
constexpr UINT kTrayRetryMs = 2000;
constexpr UINT kExitCommand = 1001;         // "Exit"
constexpr UINT kPreferencesCommand = 1002;  // "Preferences..."
constexpr UINT kShowMenuCommand = 1003;     // "Show menu"

constexpr char kOthersSection[] = "Others";

// How long the program in front may take to answer before the way back
// offers to close it.
constexpr unsigned kAnswerWaitMs = 2000;
// How long ending a program may take before Kestrum says it could not.
constexpr unsigned kEndWaitMs = 5000;

// The record of 32-bit integers a control message points to.
const int32_t* Record(LPARAM lParam) { return reinterpret_cast<const int32_t*>(lParam); }

}  // namespace

MenuWindow::MenuWindow(PluginHost& plugins, const SettingsRoot& settingsRoot, const ActiveReceiver& receiver,
                       SettingsAccess settings)
    : Window("Form1", ControlKind::Form, nullptr),
      plugins_(plugins),
      settingsRoot_(settingsRoot),
      receiver_(receiver),
      settings_(std::move(settings)),
      replay_(settingsRoot) {
  background_.reset(CreateSolidBrush(ColourToRgb(backgroundColour_)));
  CreateWindowOfClass(L"TForm1", WS_EX_TOPMOST | WS_EX_TOOLWINDOW, WS_POPUP | WS_CLIPCHILDREN, 0, 0, kWidth96,
                      kHeight96);
  SetDpi(WindowDpi(Handle()));
  trayMenu_.reset(CreatePopupMenu());
  AppendMenuW(trayMenu_.get(), MF_STRING, kPreferencesCommand, BuiltInText(kMenuSection, "PopupMenu1.N2").c_str());
  AppendMenuW(trayMenu_.get(), MF_STRING, kShowMenuCommand, BuiltInText(kMenuSection, "PopupMenu1.N3").c_str());
  AppendMenuW(trayMenu_.get(), MF_STRING, kExitCommand, BuiltInText(kMenuSection, "PopupMenu1.N1").c_str());
  pressRouter_.OnPress = [this](uint32_t buttonCode, int32_t phase, HWND openBox) {
    OnPress(buttonCode, phase, openBox);
  };
  tray_ = std::make_unique<TrayIcon>(Handle());
  status_ = std::make_unique<ReceiverStatusIndicator>(plugins_, receiver_, *tray_);
  AddTrayIcon();
  SetTimer(Handle(), kStatusTimer, ReceiverStatusIndicator::kIntervalMs, nullptr);
  BuildMenu();
}

MenuWindow::~MenuWindow() {
  // Polling stops and the icon goes before the window does.
  SetPolling(false);
  KillTimer(Handle(), kStatusTimer);
  KillTimer(Handle(), kHandOffTimer);
  KillTimer(Handle(), kPressTimer);
  status_.reset();
  tray_.reset();
  rows_.Clear();
}

void MenuWindow::SetDpi(UINT dpi) {
  rows_.SetDpi(dpi);
  // Large and Full screen take their size from the display when they show.
  if (rows_.Size() != MenuSize::Classic) return;
  SetWindowPos(Handle(), nullptr, 0, 0, ScaleForDpi(kWidth96, dpi), ScaleForDpi(kHeight96, dpi),
               SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void MenuWindow::AddTrayIcon() {
  // At log-on the tray may not be there yet: try again until it is.
  if (tray_->Add(status_->TrayTip(), status_->Ready())) {
    KillTimer(Handle(), kTrayRetryTimer);
  } else {
    SetTimer(Handle(), kTrayRetryTimer, kTrayRetryMs, nullptr);
  }
}

void MenuWindow::SetTrayMenuTexts(const std::wstring& exit, const std::wstring& preferences,
                                  const std::wstring& showMenu) {
  ModifyMenuW(trayMenu_.get(), kExitCommand, MF_BYCOMMAND | MF_STRING, kExitCommand, exit.c_str());
  ModifyMenuW(trayMenu_.get(), kShowMenuCommand, MF_BYCOMMAND | MF_STRING, kShowMenuCommand, showMenu.c_str());
  ModifyMenuW(trayMenu_.get(), kPreferencesCommand, MF_BYCOMMAND | MF_STRING, kPreferencesCommand, preferences.c_str());
}

void MenuWindow::RefreshTrayHint() { status_->Retell(); }

void MenuWindow::SetPolling(bool enabled) {
  polling_ = enabled;
  if (!Handle()) return;
  if (enabled) {
    SetTimer(Handle(), kPollTimer, pollInterval_, nullptr);
  } else {
    KillTimer(Handle(), kPollTimer);
  }
}

void MenuWindow::PollTimerTick() {
  if (!plugins_.PollPlugin()) SetPolling(false);
}

void MenuWindow::BuildMenu() {
  pressTiming_.SetLongPressMs(
      LongPressMsOfStored(settingsRoot_.ReadInt(kGlobalPreferencesFile, kOthersSection, kLongPressMsKey)));
  HideMenu();
  rows_.Clear();
  model_.Clear();
  // Sized for the display it will show on, so the rows fit its height.
  if (rows_.Size() != MenuSize::Classic) SizeLargeMenu(MenuPlaceOf(menuDisplay_));
  std::vector<std::string> entries = settingsRoot_.ReadVisibleMenuEntries(receiver_.MenuFile());
  // The keys for all programs are no program to start.
  entries.erase(std::remove(entries.begin(), entries.end(), kAllProgramsSection), entries.end());
  model_.Build(entries, rows_.RowsToShow(visibleRows_));
  CreateRows();
}

void MenuWindow::CreateRows() {
  rows_.Build(model_, [this](const std::string& entry) {
    // The "Close <program>" row shows the program's own icon.
    if (model_.HasLeadRow() && behindMenu_ && entry == model_.Title(0)) return Widen(behindMenu_->ProgramFile);
    return Widen(settingsRoot_.ReadString(receiver_.MenuFile(), entry, "ExeFileName", ""));
  });
  ShowRows();
}

void MenuWindow::ShowRows() {
  rows_.Show(model_, {ColourToRgb(activeColour_), ColourToRgb(passiveColour_), ColourToRgb(backgroundColour_)},
             MenuPositionText());
}

void MenuWindow::SizeLargeMenu(const MenuPlace& place) {
  PlaceLargeMenu(place, nullptr, SWP_NOZORDER | SWP_NOACTIVATE);
}

void MenuWindow::ShowLargeMenu(const MenuPlace& place) { PlaceLargeMenu(place, HWND_TOPMOST, SWP_SHOWWINDOW); }

void MenuWindow::PlaceLargeMenu(const MenuPlace& place, HWND after, UINT flags) {
  const ScreenRect frame = LargeMenuFrame(rows_.Size(), place.work, place.display);
  const auto placeAt = [&](HWND insertAfter, UINT placing) {
    SetWindowPos(Handle(), insertAfter, frame.left, frame.top, frame.Width(), frame.Height(), placing);
  };
  placeAt(after, flags);
  // Moved onto a display of another DPI, the window may have been given
  // the size Windows suggested: the display's frame again.
  RECT now;
  GetWindowRect(Handle(), &now);
  if (now.left != frame.left || now.top != frame.top || now.right != frame.right || now.bottom != frame.bottom) {
    placeAt(nullptr, SWP_NOZORDER | SWP_NOACTIVATE);
  }
  FitRowsToHeight();
}

void MenuWindow::FitRowsToHeight() {
  if (model_.MenuItemCount() == 0) return;
  const int32_t rows = std::min(model_.MenuItemCount(), rows_.RowsToShow(visibleRows_));
  if (rows != model_.RowCount()) {
    model_.ChangeRowCount(rows);
    CreateRows();
  } else {
    rows_.LayOut(model_);
  }
}

bool MenuWindow::MenuVisible() const { return IsWindowVisible(Handle()) != FALSE; }

void MenuWindow::ShowMenu(unsigned waitForAnswer) {
  HideKeyHelp();
  NoteProgramBehindMenu();
  // An ordinary show never adds the row: its rows and highlight stay as the
  // user knows them, so that OK right after show/hide starts the first
  // entry as ever. It drops a row the way back added once the program has
  // gone or Windows no longer deems it hung.
  if (model_.HasLeadRow() && (waitForAnswer == 0 || !behindMenu_)) UpdateCloseRow(0);
  // Placed before it shows, so that "the display in front" is the one of
  // the window in front now, not the menu's own.
  const MenuPlace place = MenuPlaceOf(menuDisplay_);
  if (rows_.Size() != MenuSize::Classic) {
    ShowLargeMenu(place);
  } else {
    ShowClassicMenu(place);
  }
  TakeForeground(Handle());
  if (waitForAnswer == 0 || !behindMenu_) return;
  // The menu is painted before the wait, so the user sees it come at once;
  // the row follows when the program does not answer in time.
  RedrawWindow(Handle(), nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
  UpdateCloseRow(waitForAnswer);
}

void MenuWindow::NoteProgramBehindMenu() {
  const HWND front = GetForegroundWindow();
  DWORD id = 0;
  if (front) GetWindowThreadProcessId(front, &id);
  if (id != 0 && id == GetCurrentProcessId() && MenuVisible()) return;
  behindMenu_.reset();
  if (!ForegroundIsNobodys(front)) behindMenu_ = ProgramBehindWindow(front);
}

std::string MenuWindow::NameOfProgramBehindMenu() const {
  if (!behindMenu_) return std::string();
  return UnansweringProgramName(replay_.EntryOfProcess(behindMenu_->ProcessId, behindMenu_->ProgramFile),
                                Narrow(behindMenu_->Title), behindMenu_->ProgramFile);
}

void MenuWindow::UpdateCloseRow(unsigned waitForAnswer) {
  if (model_.MenuItemCount() == 0) return;
  std::optional<std::string> row;
  if (behindMenu_ && StoppedAnswering(*behindMenu_, waitForAnswer)) {
    row = Narrow(FormatTranslated(CurrentTexts().closeProgram, Widen(NameOfProgramBehindMenu())));
  }
  // The same row again keeps the highlight where the user has moved it.
  if (row ? model_.HasLeadRow() && model_.Title(0) == *row : !model_.HasLeadRow()) return;
  model_.SetLeadRow(row);
  CreateRows();
}

void MenuWindow::CloseProgramBehindMenu() {
  const std::wstring name = Widen(NameOfProgramBehindMenu());
  const MessageTexts& texts = CurrentTexts();
  // A box the remote answers; left alone it gives up with its default,
  // Cancel, so nothing is ended unasked.
  if (!behindMenu_ || Application::ShowMessage(FormatTranslated(texts.endProgramQuestion, name), texts.attentionCaption,
                                               MB_OKCANCEL | MB_ICONQUESTION | MB_DEFBUTTON2) != IDOK) {
    return;
  }
  if (!EndProgram(*behindMenu_, kEndWaitMs)) {
    Application::ShowMessage(FormatTranslated(texts.cannotEndProgram, name), texts.attentionCaption, MB_OK);
    return;
  }
  behindMenu_.reset();
  // A followed program that has gone is let go of, as when it ends by itself.
  if (mode_ == RemoteMode::Replaying && (!replay_.Programs().Following() || replay_.FollowedProgramEnded())) {
    replay_.Abandon();
    mode_ = RemoteMode::Navigating;
  }
  // The box had the front: the menu takes it back.
  ShowMenu();
}

void MenuWindow::ShowClassicMenu(const MenuPlace& place) {
  const ScreenRect workArea = place.work;
  const auto size = [this] {
    RECT window;
    GetWindowRect(Handle(), &window);
    return SIZE{window.right - window.left, window.bottom - window.top};
  };
  const SIZE before = size();
  ScreenPoint corner = CentreOn(workArea, before.cx, before.cy);
  SetWindowPos(Handle(), HWND_TOPMOST, corner.x, corner.y, before.cx, before.cy, SWP_SHOWWINDOW);
  // On a display of another DPI the window was scaled anew (WM_DPICHANGED)
  // on its way there: centred again at its new size.
  const SIZE after = size();
  if (after.cx != before.cx || after.cy != before.cy) {
    corner = CentreOn(workArea, after.cx, after.cy);
    SetWindowPos(Handle(), nullptr, corner.x, corner.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  }
}

void MenuWindow::HideMenu() { ShowWindow(Handle(), SW_HIDE); }

void MenuWindow::ShowMenuFromTray() {
  // As "Back to the menu" does: a started program goes on running, and
  // choosing its entry brings it forward again.
  if (model_.MenuItemCount() != 0) ShowMenu();
}

PressSituation MenuWindow::GatherSituation(HWND openBox) {
  PressSituation situation;
  situation.Learning = learner_.InFront && learner_.Learn && learner_.InFront();
  situation.BoxOpen = openBox != nullptr;
  situation.MenuVisible = MenuVisible();
  situation.MenuHasEntries = model_.MenuItemCount() != 0;
  situation.Mode = mode_;
  if (!situation.Learning && !situation.BoxOpen) {
    replay_.BeginPress(receiver_.MenuFile(), plugins_.CachedCodes());
    if (!situation.MenuVisible) {
      situation.ProgramEnded =
          mode_ == RemoteMode::Replaying && (!replay_.Programs().Following() || replay_.FollowedProgramEnded());
      situation.ProgramInFrontHasKeys = replay_.FrontHasKeys();
    }
  }
  return situation;
}

ButtonTraits MenuWindow::TraitsOf(const PressSituation& situation, uint32_t buttonCode) const {
  ButtonTraits traits;
  const PressDestination destination = RoutePress(situation, codes_, buttonCode);
  if (destination == PressDestination::Replay) {
    traits.HasHeldList = replay_.FrontHasHeldKeys(buttonCode);
    traits.Repeats = true;
  }
  if (destination == PressDestination::Menu)
    traits.Repeats = SameCode(buttonCode, codes_.Up) || SameCode(buttonCode, codes_.Down);
  traits.WayBack = SameCode(buttonCode, codes_.BackToMenu >= 0 ? codes_.BackToMenu : codes_.HideShow);
  return traits;
}

void MenuWindow::OnPress(uint32_t buttonCode, int32_t phase, HWND openBox) {
  // Learning a button and answering a box take each press once, as it
  // comes: never its repeats or its release.
  if (openBox != nullptr || (learner_.InFront && learner_.Learn && learner_.InFront())) {
    if (phase != kPressRepeat && phase != kPressUp)
      Act(buttonCode, PressAction::Short, GatherSituation(openBox), openBox);
    return;
  }
  // The situation is gathered once for a new press, and serves its first
  // action when that comes at once.
  std::optional<PressSituation> gathered;
  const std::vector<PressOutcome> outcomes =
      pressTiming_.Event(buttonCode, phase, GetTickCount64(), [this, &gathered](uint32_t code) {
        gathered = GatherSituation(nullptr);
        return TraitsOf(*gathered, code);
      });
  for (const PressOutcome& outcome : outcomes) {
    const bool fresh = gathered && outcome.Code == buttonCode;
    Act(outcome.Code, outcome.Action, fresh ? *gathered : GatherSituation(nullptr), nullptr);
    if (fresh) gathered.reset();
  }
  SchedulePressTimer();
}

void MenuWindow::PressTimerTick() {
  for (const PressOutcome& outcome : pressTiming_.Tick(GetTickCount64()))
    Act(outcome.Code, outcome.Action, GatherSituation(nullptr), nullptr);
  SchedulePressTimer();
}

void MenuWindow::SchedulePressTimer() {
  const std::optional<uint64_t> due = pressTiming_.NextDueMs();
  if (!due) {
    KillTimer(Handle(), kPressTimer);
    return;
  }
  const uint64_t now = GetTickCount64();
  const uint64_t wait = *due > now ? *due - now : 0;
  SetTimer(Handle(), kPressTimer, static_cast<UINT>(std::max<uint64_t>(wait, USER_TIMER_MINIMUM)), nullptr);
}

void MenuWindow::Act(uint32_t buttonCode, PressAction action, const PressSituation& situation, HWND openBox) {
  if (action == PressAction::WayBack) {
    // Held show/hide (or "Back to the menu"): the menu over whatever runs,
    // a program that has gone let go of.
    if (situation.ProgramEnded) mode_ = RemoteMode::Navigating;
    // The user has held a button for two seconds to get out: the program
    // in front may take as long again to show that it still answers, which
    // one that answers does at once. An ordinary show does not wait.
    if (model_.MenuItemCount() != 0) ShowMenu(kAnswerWaitMs);
    return;
  }
  switch (RoutePress(situation, codes_, buttonCode)) {
    case PressDestination::Learning:
      learner_.Learn(buttonCode);
      break;
    case PressDestination::Box:
      OnBoxButton(openBox, buttonCode);
      break;
    case PressDestination::Menu:
      OnMenuButton(buttonCode);
      break;
    case PressDestination::ShowMenu:
      // The program goes on; a program that has gone is let go of.
      if (situation.ProgramEnded) mode_ = RemoteMode::Navigating;
      ShowMenu();
      break;
    case PressDestination::ReturnToMenu:
      ReturnToMenu();
      break;
    case PressDestination::KeyList:
      ToggleKeyHelp();
      break;
    case PressDestination::Replay:
      OnReplayButton(buttonCode, action == PressAction::Long ? HotKeyList::Held : HotKeyList::Press);
      break;
  }
}

void MenuWindow::OnMenuButton(uint32_t buttonCode) {
  if (model_.MenuItemCount() == 0) return;
  // Four independent tests: a code shared by two controls triggers both.
  if (SameCode(buttonCode, codes_.Up)) {
    model_.CursorUp();
    ShowRows();
  }
  if (SameCode(buttonCode, codes_.Down)) {
    model_.CursorDown();
    ShowRows();
  }
  if (SameCode(buttonCode, codes_.Select) && MenuVisible()) SelectItem();
  if (SameCode(buttonCode, codes_.HideShow)) {
    if (MenuVisible()) {
      HideMenu();
    } else {
      ShowMenu();
    }
  }
}

void MenuWindow::SelectItem() {
  if (model_.MenuItemCount() == 0) return;
  if (model_.LeadRowSelected()) {
    CloseProgramBehindMenu();
    return;
  }
  const std::string entry = model_.SelectedTitle();
  const std::string launchPath = settingsRoot_.ReadString(receiver_.MenuFile(), entry, "ExeFileName", "");
  std::vector<std::string> keyLists(static_cast<size_t>(plugins_.ButtonCount()));
  settingsRoot_.LoadHotKeysByCode(receiver_.MenuFile(), entry, keyLists, plugins_.CachedCodes());
  // A malformed key list throws here, before anything is hidden or started.
  std::vector<KeyTable> tables = PrepareTables(keyLists);
  HideMenu();
  if (replay_.Select(entry, launchPath, std::move(tables)) != ProgramReplay::Selection::Failed) {
    mode_ = RemoteMode::Replaying;
    SetTimer(Handle(), kHandOffTimer, kHandOffLookMs, nullptr);
    return;
  }
  const MessageTexts& texts = CurrentTexts();
  Application::ShowMessage(FormatTranslated(texts.cannotStart, Widen(launchPath)), texts.attentionCaption, MB_OK);
}

void MenuWindow::OnReplayButton(uint32_t buttonCode, HotKeyList list) {
  const Launcher::Press press = replay_.Replay(buttonCode, list);
  if (press == Launcher::Press::Unreachable) ShowUnreachableNotice(replay_.EntryInFront());
  if (press == Launcher::Press::ProgramEnded) ReturnToMenu();
}

void MenuWindow::ReturnToMenu() {
  HideKeyHelp();
  replay_.Abandon();
  mode_ = RemoteMode::Navigating;
  // A rebuild while the program ran may have left no entries: nothing to show.
  if (model_.MenuItemCount() != 0) ShowMenu();
}

void MenuWindow::OnBoxButton(HWND box, uint32_t buttonCode) {
  // The menu's own buttons answer the box, whether the menu or a started
  // program has the remote. One answer a press: a code shared by two
  // buttons must not press one of the box's buttons and then another.
  if (SameCode(buttonCode, codes_.Select)) {
    AnswerMessageBox(box, BoxAnswer::PressFocused);
  } else if (SameCode(buttonCode, codes_.HideShow)) {
    AnswerMessageBox(box, BoxAnswer::Dismiss);
  } else if (SameCode(buttonCode, codes_.Up)) {
    AnswerMessageBox(box, BoxAnswer::FocusPrevious);
  } else if (SameCode(buttonCode, codes_.Down)) {
    AnswerMessageBox(box, BoxAnswer::FocusNext);
  }
}

void MenuWindow::ShowUnreachableNotice(const std::string& entry) {
  if (!notice_) notice_ = std::make_unique<NoticeWindow>();
  notice_->Show(FormatTranslated(CurrentTexts().runsAsAdministrator, Widen(entry)), ColourToRgb(activeColour_),
                ColourToRgb(backgroundColour_), MenuWorkArea(menuDisplay_));
}

void MenuWindow::ToggleKeyHelp() {
  if (keyHelp_ && keyHelp_->Shown()) {
    HideKeyHelp();
    return;
  }
  std::vector<std::wstring> buttonNames;
  for (int32_t i = 0; i < plugins_.ButtonCount(); ++i) {
    buttonNames.push_back(Widen(CountedNameText(plugins_.ButtonName(i))));
  }
  const std::vector<KeyHelpLine> lines =
      KeyHelpLines(buttonNames, plugins_.CachedCodes(), replay_.TablesInFront(), codes_.KeyHelp, SystemKeyName);
  if (!keyHelp_) keyHelp_ = std::make_unique<KeyHelpWindow>();
  keyHelp_->Show(lines, CurrentTexts().noKeysToShow,
                 {ColourToRgb(activeColour_), ColourToRgb(passiveColour_), ColourToRgb(backgroundColour_)},
                 MenuWorkArea(menuDisplay_), Handle());
}

void MenuWindow::HideKeyHelp() {
  if (keyHelp_) keyHelp_->Hide();
}

void MenuWindow::AbandonReplay() {
  HideKeyHelp();
  // The mode stays: the next press finds nothing followed and brings the
  // menu back.
  replay_.Abandon();
}

void MenuWindow::Close() {
  HideMenu();
  rows_.Clear();
  model_.Clear();
  PostQuitMessage(0);
}

void MenuWindow::OnTrayNotify(LPARAM mouseMessage) {
  if (mouseMessage == WM_LBUTTONDOWN) {
    if (settings_.Enabled && settings_.Enabled() && settings_.Show) settings_.Show();
  } else if (mouseMessage == WM_RBUTTONDOWN) {
    // While a settings dialog is open, the settings window must not be
    // brought up a second time.
    const bool settingsEnabled = settings_.Enabled && settings_.Enabled();
    EnableMenuItem(trayMenu_.get(), kPreferencesCommand, MF_BYCOMMAND | (settingsEnabled ? MF_ENABLED : MF_GRAYED));
    POINT at;
    GetCursorPos(&at);
    // Without this the pop-up menu does not close when the user clicks elsewhere.
    SetForegroundWindow(Handle());
    TrackPopupMenu(trayMenu_.get(), TPM_RIGHTBUTTON, at.x, at.y, 0, Handle(), nullptr);
    PostMessageW(Handle(), WM_NULL, 0, 0);
  }
}

void MenuWindow::Paint() {
  const PaintScope paint(Handle());
  RECT area = paint.ClientArea();
  FillRect(paint.get(), &area, background_.get());
  DrawEdge(paint.get(), &area, EDGE_RAISED, BF_RECT);
}

LRESULT MenuWindow::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  // Messages arrive while the window is being created, before the icon exists.
  if (tray_ && status_ && message == tray_->TaskbarCreatedMessage() && message != 0) {
    tray_->FollowTaskbarDpi();  // the taskbar may stand on another display now
    AddTrayIcon();              // Explorer restarted and forgot every icon
    return 0;
  }
  switch (message) {
    case UM_TRAYNOTIFY:
      OnTrayNotify(lParam);
      return 0;
    case UM_REBUILDMENU:
      BuildMenu();
      return 0;
    case UM_SETCOLOURS: {
      if (!IsOwnControlRecord(lParam)) return 0;
      const int32_t* colours = Record(lParam);
      activeColour_ = colours[0];
      passiveColour_ = colours[1];
      backgroundColour_ = colours[2];
      background_.reset(CreateSolidBrush(ColourToRgb(backgroundColour_)));
      if (model_.MenuItemCount() != 0) ShowRows();
      InvalidateRect(Handle(), nullptr, TRUE);
      return 0;
    }
    case UM_SETCONTROLBUTTONS: {
      // Four codes, five with "Show keys", six with "Back to the menu": a
      // shorter record leaves the later ones without a button.
      const size_t size = OwnControlRecordSize(lParam);
      if (size < kControlButtonsWithoutKeyHelp) return 0;
      ControlButtonsRecord codes{-1, -1, -1, -1, -1, -1};
      std::memcpy(&codes, Record(lParam), std::min(size, kControlButtonCount) * sizeof(int32_t));
      codes_ = MenuControlCodes{codes.Up, codes.Down, codes.Select, codes.HideShow, codes.KeyHelp, codes.BackToMenu};
      return 0;
    }
    case UM_SETSPEEDANDROWS: {
      if (!IsOwnControlRecord(lParam)) return 0;
      const int32_t* values = Record(lParam);
      pollInterval_ = static_cast<UINT>(std::max<int32_t>(values[0], USER_TIMER_MINIMUM));
      visibleRows_ = values[1];
      if (polling_) SetPolling(true);  // takes the new interval
      SendMessageW(Handle(), UM_REBUILDMENU, 0, 0);
      return 0;
    }
    case UM_SETLONGPRESS:
      if (OwnControlRecordSize(lParam) < 1) return 0;
      pressTiming_.SetLongPressMs(LongPressMsOfStored(Record(lParam)[0]));
      return 0;
    case UM_SETMENUDISPLAY:
      if (OwnControlRecordSize(lParam) < 1) return 0;
      menuDisplay_ = Record(lParam)[0];
      return 0;
    case UM_SETMENUSIZE:
      if (OwnControlRecordSize(lParam) < 1) return 0;
      rows_.SetSize(MenuSizeOfStored(Record(lParam)[0]));
      SetDpi(WindowDpi(Handle()));
      BuildMenu();
      return 0;
    case WM_DPICHANGED:
      // Moved to a monitor of another DPI: the same menu, scaled anew.
      SetDpi(HIWORD(wParam));
      if (rows_.Size() == MenuSize::Classic) {
        CreateRows();
      } else {
        FitRowsToHeight();
      }
      // The tray icon keeps to the taskbar's display; its scale may be the
      // one that changed.
      tray_->FollowTaskbarDpi();
      return 0;
    case WM_DISPLAYCHANGE:
      tray_->FollowTaskbarDpi();
      return DefaultHandling(message, wParam, lParam);
    case WM_TIMER:
      if (wParam == kPollTimer) PollTimerTick();
      if (wParam == kTrayRetryTimer) AddTrayIcon();
      if (wParam == kStatusTimer) status_->Refresh();
      if (wParam == kPressTimer) PressTimerTick();
      if (wParam == kHandOffTimer) {
        replay_.WatchForHandOff();
        if (!replay_.Programs().InHandOffTime()) KillTimer(Handle(), kHandOffTimer);
      }
      return 0;
    case WM_COMMAND:
      if (LOWORD(wParam) == kExitCommand) SendMessageW(Handle(), WM_CLOSE, 0, 0);
      if (LOWORD(wParam) == kShowMenuCommand) ShowMenuFromTray();
      if (LOWORD(wParam) == kPreferencesCommand && settings_.Show && settings_.Enabled && settings_.Enabled()) {
        settings_.Show();
      }
      return 0;
    case WM_CLOSE:
      Close();
      return 0;
    case WM_QUERYENDSESSION:
      // Windows asks every top-level window, this one too: agree, and end
      // nothing yet. The settings window ends Kestrum on WM_ENDSESSION when
      // the session really ends.
      return TRUE;
    case WM_ENDSESSION:
      return 0;
    case WM_CTLCOLORSTATIC:
      return reinterpret_cast<LRESULT>(background_.get());
    case WM_ERASEBKGND:
      return 1;
    case WM_PAINT:
      Paint();
      return 0;
    default:
      return DefaultHandling(message, wParam, lParam);
  }
}
