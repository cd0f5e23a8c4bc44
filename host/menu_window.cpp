/*
 * Builds the menu window, fills its rows from the receiver's menu file through TMenuModel, and
 * routes remote presses. DuMessager1's handler first steers the menu (up, down, select,
 * hide/show). After a successful launch it is swapped to EmulateKeys, and it is swapped back when
 * the launched program ends, at which point the menu shows again. The settings side talks to the
 * window through custom messages whose lParam points to a record of 32-bit integers, read in
 * place. Two timers share the window: one polls the driver, the other retries adding the tray
 * icon.
 */
#include "host/menu_window.h"

#include <algorithm>

#include "common/text.h"
#include "host/app_state.h"
#include "host/builtin_texts.h"
#include "host/menu_messages.h"
#include "settings/config_files.h"

namespace {

constexpr int kWidth = 362;
constexpr int kHeight = 296;
// WM_TIMER tells the two timers apart only by wParam, so these ids must differ.
constexpr UINT_PTR kPollTimer = 1;
constexpr UINT_PTR kTrayRetryTimer = 2;
constexpr UINT kTrayRetryMs = 2000;
constexpr UINT kExitCommand = 1001;         // N1
constexpr UINT kPreferencesCommand = 1002;  // N2

// The record of 32-bit integers a control message points to.
const int32_t* Record(LPARAM lParam) { return reinterpret_cast<const int32_t*>(lParam); }

// Widening both to int64_t keeps each value as it is: 35 matches 35, while 4294967295 and -1 stay
// apart.
bool SameCode(uint32_t duCode, int32_t controlCode) {
  // A posted code is unsigned and a control code signed: -1 ("no button")
  // never matches a code of all ones.
  return static_cast<int64_t>(duCode) == static_cast<int64_t>(controlCode);
}

// A negative height asks for character height: 40 points at the screen's LOGPIXELSY. At 96 dpi,
// MulDiv(40, 96, 72) = 53, so the height is -53.
HFONT MakeRowFont() {
  HDC screen = GetDC(nullptr);
  const int height = -MulDiv(40, GetDeviceCaps(screen, LOGPIXELSY), 72);
  ReleaseDC(nullptr, screen);
  return CreateFontA(height, 0, 0, 0, FW_BOLD, FALSE, FALSE, FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
                     CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH | FF_ROMAN, "Times New Roman");
}

}  // namespace

// The font and brush exist before the window, so the first paint and WM_CTLCOLORSTATIC find them.
// FormCreate runs after CreateWindowOfClass because it hands Handle() to the tray icon.
TForm1::TForm1(TCurrentDriver& driver, Settings settings)
    : TWindow("Form1", TControlKind::Form, nullptr), driver_(driver), settings_(std::move(settings)) {
  rowFont_.reset(MakeRowFont());
  background_.reset(CreateSolidBrush(ColourToRgb(backgroundColour_)));
  CreateWindowOfClass("TForm1", WS_EX_TOPMOST | WS_EX_TOOLWINDOW, WS_POPUP | WS_CLIPCHILDREN, 0, 0, kWidth, kHeight);
  FormCreate();
}

TForm1::~TForm1() {
  // FormDestroy: polling stops and the icon goes before the window does.
  SetPolling(false);
  tray_.reset();
  // The labels are destroyed here, while the window still exists, before TWindow's destructor
  // runs.
  MenuRows.clear();
}

void TForm1::FormCreate() {
  PopupMenu1.reset(CreatePopupMenu());
  AppendMenuA(PopupMenu1.get(), MF_STRING, kPreferencesCommand, "Preferences...");
  AppendMenuA(PopupMenu1.get(), MF_STRING, kExitCommand, "Exit");
  // This is the menu-steering handler; SelectItem and EmulateKeys swap it later.
  DuMessager1.OnDuMessage = [this](TDuMessager&, uint32_t duCode) { DuMessager1DuMessage(duCode); };
  tray_ = std::make_unique<TTrayIcon>(Handle());
  AddTrayIcon();
  BuildMenu();
}

// Killing a timer that is not running does nothing. SetTimer with the same id replaces the earlier
// timer, so at most one retry runs, every 2000 ms, until Add succeeds.
void TForm1::AddTrayIcon() {
  // At log-on the tray may not be there yet: try again until it is.
  if (tray_->Add(BuiltinTexts().TrayHint)) {
    KillTimer(Handle(), kTrayRetryTimer);
  } else {
    SetTimer(Handle(), kTrayRetryTimer, kTrayRetryMs, nullptr);
  }
}

// polling_ is recorded even without a window, so that UM_SETSPEEDANDROWS knows whether to restart
// the timer. SetTimer on the same id takes the new interval.
void TForm1::SetPolling(bool enabled) {
  polling_ = enabled;
  if (!Handle()) return;
  if (enabled) {
    SetTimer(Handle(), kPollTimer, timerInterval_, nullptr);
  } else {
    KillTimer(Handle(), kPollTimer);
  }
}

// Polling stops once PollDriver reports false; only SetPolling(true) starts it again.
void TForm1::Timer1Timer() {
  if (!driver_.PollDriver()) SetPolling(false);
}

// Rebuilds from scratch: the menu is hidden and the old labels destroyed, then the model reads
// DuMenuPath with VisibleRows rows. With no entries no labels are made, and presses and SelectItem
// then do nothing.
void TForm1::BuildMenu() {
  HideMenu();
  MenuRows.clear();
  model_.Build(ReadMenuEntries(DuMenuPath(), false), VisibleRows);
  if (model_.MenuItemCount() == 0) return;
  for (int32_t i = 0; i < model_.RowCount(); ++i) {
    MenuRows.push_back(std::make_unique<TAutoAlignLabel>("MenuRow" + std::to_string(i + 1), this,
                                                         rowFont_.get(), ColourToRgb(PassiveColor)));
  }
  // Row tops come from the window height, a label's height and the row count; the labels are
  // placed before ShowRows sets their text.
  const std::vector<int32_t> tops = TMenuModel::RowTops(kHeight, MenuRows.front()->Height(), model_.RowCount());
  for (size_t i = 0; i < MenuRows.size(); ++i) MenuRows[i]->SetTop(tops[i]);
  ShowRows();
}

// Walks the shorter of the model's rows and the labels. A caption is set only when it differs, but
// the colour is set every time, so a colour change reaches every row.
void TForm1::ShowRows() {
  const auto& rows = model_.Rows();
  for (size_t i = 0; i < rows.size() && i < MenuRows.size(); ++i) {
    if (MenuRows[i]->Caption() != rows[i].Text) MenuRows[i]->SetCaption(rows[i].Text);
    MenuRows[i]->SetTextColour(ColourToRgb(rows[i].Highlighted ? ActiveColor : PassiveColor));
  }
}

bool TForm1::MenuVisible() const { return IsWindowVisible(Handle()) != FALSE; }

// Centred on the primary screen: on a 1920 x 1080 screen, left = (1920 - 362) / 2 = 779 and top =
// (1080 - 296) / 2 = 392.
void TForm1::ShowMenu() {
  const int left = (GetSystemMetrics(SM_CXSCREEN) - kWidth) / 2;
  const int top = (GetSystemMetrics(SM_CYSCREEN) - kHeight) / 2;
  SetWindowPos(Handle(), HWND_TOPMOST, left, top, kWidth, kHeight, SWP_SHOWWINDOW);
  SetForegroundWindow(Handle());
}

void TForm1::HideMenu() { ShowWindow(Handle(), SW_HIDE); }

void TForm1::DuMessager1DuMessage(uint32_t duCode) {
  // With no entries every press is ignored, hide/show included.
  if (model_.MenuItemCount() == 0) return;
  // Four independent tests: a code shared by two controls triggers both.
  if (SameCode(duCode, UpCode)) {
    model_.CursorUp();
    ShowRows();
  }
  if (SameCode(duCode, DownCode)) {
    model_.CursorDown();
    ShowRows();
  }
  // Select acts only while the menu is visible, so a select press on a hidden menu starts nothing.
  if (SameCode(duCode, SelectCode) && MenuVisible()) SelectItem();
  if (SameCode(duCode, HideShowCode)) {
    if (MenuVisible()) {
      HideMenu();
    } else {
      ShowMenu();
    }
  }
}

// Reads the entry's ExeFileName and its hot keys from the menu file, one key list per driver
// button. On a successful launch, presses go to EmulateKeys. Otherwise a box names the path, and
// the menu stays hidden.
void TForm1::SelectItem() {
  if (model_.MenuItemCount() == 0) return;
  const std::string entry = model_.SelectedTitle();
  const std::string launchPath = ReadIniString(DuMenuPath(), entry, "ExeFileName", "");
  std::vector<std::string> keyLists(static_cast<size_t>(driver_.ButtonCount()));
  LoadHotKeys(DuMenuPath(), entry, keyLists, true, driver_.CachedCodes());
  // A malformed key list throws here, before anything is hidden or started.
  std::vector<TTableOfCodes> tables = PrepareTables(keyLists);
  HideMenu();
  if (launcher_.Launch(launchPath, std::move(tables))) {
    DuMessager1.OnDuMessage = [this](TDuMessager&, uint32_t duCode) { EmulateKeys(duCode); };
    return;
  }
  const TBuiltinTexts& texts = BuiltinTexts();
  MessageBoxA(nullptr, FormatOneArg(texts.mesImpossibleExecute, launchPath).c_str(), texts.strAttention.c_str(),
              MB_OK | MB_SETFOREGROUND);
}

// Each press goes to the launcher. Only when it reports ProgramEnded does the menu handler return
// and the menu show again.
void TForm1::EmulateKeys(uint32_t duCode) {
  if (launcher_.EmulateKeys(duCode) != TLauncher::Press::ProgramEnded) return;
  // Restores the working directory to AppDir, against which relative paths such as DuMenuPath
  // resolve.
  SetCurrentDirectoryA(AppDir().c_str());
  DuMessager1.OnDuMessage = [this](TDuMessager&, uint32_t code) { DuMessager1DuMessage(code); };
  ShowMenu();
}

// Ends the message loop after the rows and model are cleared. Since WM_CLOSE returns 0, the
// default handling never runs.
void TForm1::FormClose() {
  HideMenu();
  MenuRows.clear();
  model_.Clear();
  PostQuitMessage(0);
}

// A left click opens the settings only when both callbacks are set and SettingsEnabled returns
// true, so no second dialog opens over an open one.
void TForm1::TrayNotify(LPARAM mouseMessage) {
  if (mouseMessage == WM_LBUTTONDOWN) {
    if (settings_.SettingsEnabled && settings_.SettingsEnabled() && settings_.ShowSettings) settings_.ShowSettings();
  } else if (mouseMessage == WM_RBUTTONDOWN) {
    POINT at;
    GetCursorPos(&at);
    // Without this the pop-up menu does not close when the user clicks elsewhere.
    SetForegroundWindow(Handle());
    TrackPopupMenu(PopupMenu1.get(), TPM_RIGHTBUTTON, at.x, at.y, 0, Handle(), nullptr);
    // Posted so that a message follows the menu's own loop; together with SetForegroundWindow this
    // lets the tray menu close and reopen normally.
    PostMessageA(Handle(), WM_NULL, 0, 0);
  }
}

// Fills the whole client area with the current brush and draws a raised edge. WM_ERASEBKGND
// returns 1, so this paint alone draws the background.
void TForm1::PaintFrame() {
  PAINTSTRUCT paint;
  HDC dc = BeginPaint(Handle(), &paint);
  RECT area{0, 0, kWidth, kHeight};
  FillRect(dc, &area, background_.get());
  DrawEdge(dc, &area, EDGE_RAISED, BF_RECT);
  EndPaint(Handle(), &paint);
}

LRESULT TForm1::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  // Messages arrive while the window is being created, before the icon exists.
  if (tray_ && message == tray_->TaskbarCreatedMessage() && message != 0) {
    AddTrayIcon();  // Explorer restarted and forgot every icon
    return 0;
  }
  switch (message) {
    case UM_TRAYNOTIFY:
      TrayNotify(lParam);
      return 0;
    case UM_REBUILDMENU:
      BuildMenu();
      return 0;
    // Three colours in order: active, passive, background. The brush is rebuilt, and the
    // invalidation repaints with it.
    case UM_SETCOLOURS: {
      const int32_t* colours = Record(lParam);
      ActiveColor = colours[0];
      PassiveColor = colours[1];
      backgroundColour_ = colours[2];
      background_.reset(CreateSolidBrush(ColourToRgb(backgroundColour_)));
      if (model_.MenuItemCount() != 0) ShowRows();
      InvalidateRect(Handle(), nullptr, TRUE);
      return 0;
    }
    // Four codes in order: up, down, select, hide/show; a -1 matches no press.
    case UM_SETCONTROLBUTTONS: {
      const int32_t* codes = Record(lParam);
      UpCode = codes[0];
      DownCode = codes[1];
      SelectCode = codes[2];
      HideShowCode = codes[3];
      return 0;
    }
    // values[0] is the poll interval in ms, raised to at least USER_TIMER_MINIMUM (10), so 5
    // becomes 10; values[1] is the row count.
    case UM_SETSPEEDANDROWS: {
      const int32_t* values = Record(lParam);
      timerInterval_ = static_cast<UINT>(std::max<int32_t>(values[0], USER_TIMER_MINIMUM));
      VisibleRows = values[1];
      if (polling_) SetPolling(true);  // takes the new interval
      // Sent rather than posted, so the menu is rebuilt with the new row count before this
      // returns.
      SendMessageA(Handle(), UM_REBUILDMENU, 0, 0);
      return 0;
    }
    case WM_TIMER:
      if (wParam == kPollTimer) Timer1Timer();
      if (wParam == kTrayRetryTimer) AddTrayIcon();
      return 0;
    case WM_COMMAND:
      // Exit goes through WM_CLOSE so that it ends in FormClose like any other close.
      if (LOWORD(wParam) == kExitCommand) SendMessageA(Handle(), WM_CLOSE, 0, 0);
      if (LOWORD(wParam) == kPreferencesCommand && settings_.ShowSettings) settings_.ShowSettings();
      return 0;
    case WM_CLOSE:
      FormClose();
      return 0;
    case WM_CTLCOLORSTATIC:
      // Static controls paint on the window's brush, so their backdrop follows UM_SETCOLOURS.
      return reinterpret_cast<LRESULT>(background_.get());
    case WM_ERASEBKGND:
      return 1;
    case WM_PAINT:
      PaintFrame();
      return 0;
    default:
      return DefaultHandling(message, wParam, lParam);
  }
}
