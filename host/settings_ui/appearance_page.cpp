/*
 * Builds the settings page for the menu's look and feeds every change both to the preferences
 * files and, while menu_ is set, to the menu window as a record. Three colour boxes drive a sample
 * panel, six lists map menu controls to remote buttons, and a row list and speed slider set pace
 * and height; three choice helpers handle the rest. List positions become codes through
 * buttonCodes_, which FillControlLists sets; until then every position gives -1. The loaders put
 * stored values into the controls and then apply them, which writes them back.
 */
#include "host/settings_ui/appearance_page.h"

#include <commctrl.h>

#include <iterator>

#include "config/config_files.h"
#include "host/forms/colours.h"
#include "host/forms/dpi.h"
#include "host/forms/fonts.h"
#include "host/forms/paint_scopes.h"
#include "host/forms/text_painting.h"
#include "host/base/builtin_texts.h"
#include "host/forms/system_controls.h"
#include "host/menu/control_messages.h"
#include "host/menu/menu_messages.h"
#include "host/settings_ui/menu_miniature.h"
#include "host/settings_ui/poll_speed.h"
#include "host/settings_ui/settings_ids.h"

namespace {

using namespace settings_ids;

// Colours and the Others section go to the global preferences file, while the control lists go to
// the active receiver's own file.
constexpr char kColourSection[] = "ColorScheme";
constexpr char kControlSection[] = "MenuControlButtons";
constexpr char kOthersSection[] = "Others";
// The control lists: name, label, caption, key, their place, and whether
// files from before the list lack its key (which then loads as no button).
struct ControlListSpec {
  const char* name;
  const char* labelName;
  const wchar_t* caption;
  const char* key;
  int top;
  bool newerKey;
};
// In the order of UM_SETCONTROLBUTTONS's record.
constexpr ControlListSpec kControlLists[] = {
    {"ComboBox2", "Label13", L"Cursor up:", "Up", 18, false},
    {"ComboBox3", "Label14", L"Cursor down:", "Down", 55, false},
    {"ComboBox4", "Label15", L"Select:", "Selected", 92, false},
    {"ComboBox5", "Label16", L"Hide\\Show menu:", "HideShow", 129, false},
    {"ComboBox9", "Label24", L"Show keys:", "KeyHelp", 166, true},
    {"ComboBox10", "Label25", L"Back to the menu:", "BackToMenu", 203, true},
};
constexpr int kControlListCount = static_cast<int>(std::size(kControlLists));
// The record sent with UM_SETCONTROLBUTTONS has one code per list in this order, so adding a list
// without a code breaks the build here.
static_assert(static_cast<size_t>(kControlListCount) == kControlButtonCount, "one list for each code of the record");

// With no selection CB_GETCURSEL gives CB_ERR (-1), which CodeOf turns into code -1 and which
// gives 0 rows in ApplySpeedAndRows.
int Selected(const Control& list) { return static_cast<int>(SendMessageW(list.Handle(), CB_GETCURSEL, 0, 0)); }

// Selects index, or nothing when the list has no such item.
void SelectOrNothing(Control& list, int index) {
  const auto count = static_cast<int>(SendMessageW(list.Handle(), CB_GETCOUNT, 0, 0));
  // A stored index of 5 in a list of 3 names clears the selection rather than leaving the previous
  // one shown.
  SendMessageW(list.Handle(), CB_SETCURSEL, index >= 0 && index < count ? index : -1, 0);
}

}  // namespace

SamplePanel::SamplePanel(Control* parent, Bounds96 bounds)
    : Window("Panel2", ControlKind::Panel, parent),
      // Until colours are first applied the sample shows the tooltip colour.
      background_(CreateSolidBrush(GetSysColor(COLOR_INFOBK))),
      backgroundColour_(GetSysColor(COLOR_INFOBK)),
      activeColour_(GetSysColor(COLOR_INFOTEXT)),
      passiveColour_(ColourToRgb(kDefaultPassiveColour)) {
  CreateChildWindow(L"KestrumSample", WS_VISIBLE, bounds);
  SetCaption(L"Active");
  passiveLabel_ =
      std::make_unique<CentredLabel>("ActiveItemModelLabel", this, nullptr, ColourToRgb(kDefaultPassiveColour));
  passiveLabel_->SetCaption(L"No Active");
}

// Paint draws the caption itself, so the panel is repainted on every change.
void SamplePanel::SetCaption(const std::wstring& caption) {
  Window::SetCaption(caption);
  InvalidateRect(Handle(), nullptr, TRUE);
}

void SamplePanel::SetDpi(UINT dpi) {
  // The caption: the menu's type, 21 pixels high at 96 DPI; the label below
  // it in the same font.
  captionFont_.reset(MakeMenuFont(ScaleForDpi(21, dpi)));
  passiveLabel_->SetFont(captionFont_.get());
  // The label sits 20 pixels below the top at 96 DPI, which becomes 40 at 192 DPI.
  passiveLabel_->SetTop(ScaleForDpi(20, dpi));
  InvalidateRect(Handle(), nullptr, TRUE);
}

void SamplePanel::SetColours(COLORREF background, COLORREF active, COLORREF passive) {
  // The brush is also what WM_CTLCOLORSTATIC hands the label, so it is rebuilt with the colour,
  // while the plain value is kept for the miniature.
  background_.reset(CreateSolidBrush(background));
  backgroundColour_ = background;
  activeColour_ = active;
  passiveColour_ = passive;
  passiveLabel_->SetTextColour(passive);
  InvalidateRect(Handle(), nullptr, TRUE);
  // The label is its own window and would otherwise keep its old colours until something else
  // repaints it.
  InvalidateRect(passiveLabel_->Handle(), nullptr, TRUE);
}

void SamplePanel::SetMenuSize(MenuSize size) {
  menuSize_ = size;
  // The miniature paints its own rows; the label is Classic's second row.
  ShowWindow(passiveLabel_->Handle(), size == MenuSize::Classic ? SW_SHOWNA : SW_HIDE);
  InvalidateRect(Handle(), nullptr, TRUE);
}

void SamplePanel::Paint() {
  const PaintScope paint(Handle());
  const HDC dc = paint.get();
  RECT area = paint.ClientArea();
  // Outside Classic the miniature paints the whole area, background included; only the sunken edge
  // is drawn over it.
  if (menuSize_ != MenuSize::Classic) {
    PaintMenuMiniature(dc, area, menuSize_, {activeColour_, passiveColour_, backgroundColour_},
                       {Caption(), passiveLabel_->Caption(), PositionLine(MenuPositionText(), 0, 2)});
    DrawEdge(dc, &area, BDR_SUNKENOUTER, BF_RECT);
    return;
  }
  FillRect(dc, &area, background_.get());
  DrawEdge(dc, &area, BDR_SUNKENOUTER, BF_RECT);
  PaintText(dc, captionFont_.get(), activeColour_, Caption(), area,
            DT_SINGLELINE | DT_CENTER | DT_VCENTER | DT_NOPREFIX);
}

LRESULT SamplePanel::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_ERASEBKGND:
      // Nothing is erased here because Paint fills the whole area itself.
      return 1;
    case WM_PAINT:
      Paint();
      return 0;
    case WM_CTLCOLORSTATIC:  // the label stands on the sample's background
      // The label paints its background with the sample's brush, so it blends into the panel.
      return reinterpret_cast<LRESULT>(background_.get());
    default:
      return DefaultHandling(message, wParam, lParam);
  }
}

AppearancePage::AppearancePage(Control& page, const SettingsRoot& settingsRoot, const ActiveReceiver& receiver)
    : settingsRoot_(settingsRoot), receiver_(receiver) {
  Control* p = &page;
  const auto label = [&](const char* name, Bounds96 bounds, const wchar_t* caption) {
    labels_.push_back(MakeLabel(name, p, bounds, caption));
  };
  colourGroup_ = MakeGroup("GroupBox3", p, {4, 2, 380, 202}, L"Color scheme:");
  label("Label6", {16, 22, 180, 16}, L"Background:");
  background_ = std::make_unique<ColourBox>("ColorBox1", p, Bounds96{16, 40, 180, 240}, kBackgroundBox,
                                            ColourBoxStyle{true}, RGB(0x00, 0xFF, 0xFF));
  label("Label8", {16, 72, 180, 16}, L"Active menu item:");
  active_ = std::make_unique<ColourBox>("ColorBox2", p, Bounds96{16, 90, 180, 240}, kActiveBox, ColourBoxStyle{false},
                                        RGB(0x00, 0xFF, 0xFF));
  label("Label9", {16, 122, 180, 16}, L"Passive menu item:");
  passive_ = std::make_unique<ColourBox>("ColorBox3", p, Bounds96{16, 140, 180, 240}, kPassiveBox, ColourBoxStyle{true},
                                         RGB(0xF0, 0xFB, 0xFF));
  label("Label10", {214, 22, 150, 16}, L"Sample:");
  sample_ = std::make_unique<SamplePanel>(p, Bounds96{214, 40, 145, 153});
  // The defaults are set before OnChange is wired, so setting them neither writes the preferences
  // file nor sends a record.
  background_->SetColour(kDefaultBackgroundColour);
  active_->SetColour(kDefaultActiveColour);
  passive_->SetColour(kDefaultPassiveColour);
  for (ColourBox* box : {background_.get(), active_.get(), passive_.get()}) {
    box->OnChange = [this] { ApplyColours(); };
  }

  controlsGroup_ = MakeGroup("GroupBox4", p, {390, 2, 178, 244}, L"Menu controls:");
  for (int i = 0; i < kControlListCount; ++i) {
    const ControlListSpec& spec = kControlLists[i];
    label(spec.labelName, {400, spec.top, 160, 16}, spec.caption);
    // The ids run on from kControlListFirst, so HandleCommand recognises any of the lists by
    // range.
    controlLists_[i] =
        MakeControl(spec.name, ControlKind::ComboBox, p, WC_COMBOBOXW, WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWNLIST,
                    {400, spec.top + 16, 158, 240}, kControlListFirst + i);
  }

  label("Label12", {16, 218, 190, 16}, L"Visible menu item count:");
  rowCount_ = MakeControl("ComboBox1", ControlKind::ComboBox, p, WC_COMBOBOXW, WS_TABSTOP | CBS_DROPDOWNLIST,
                          {210, 214, 60, 160}, kRowCountList);
  for (const wchar_t* count : {L"1", L"2", L"3", L"4"}) {
    SendMessageW(rowCount_->Handle(), CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(count));
  }
  // Index 3 is "4", the default row count.
  SendMessageW(rowCount_->Handle(), CB_SETCURSEL, 3, 0);

  label("Label17", {16, 254, 90, 16}, L"RCSpeed:");
  // Skipped by the Tab key: no WS_TABSTOP. While the thumb is dragged its
  // tip shows the position.
  speed_ = MakeControl("TrackBar1", ControlKind::Other, p, TRACKBAR_CLASSW,
                       TBS_HORZ | TBS_AUTOTICKS | TBS_BOTTOM | TBS_TOOLTIPS, {110, 246, 300, 34}, kSpeedSlider);
  // The range is 0 to 100 with a tick every 10; arrow keys move by 10 and Page Up/Down by 5; the
  // default position is 70.
  SendMessageW(speed_->Handle(), TBM_SETRANGE, TRUE, MAKELPARAM(0, 100));
  SendMessageW(speed_->Handle(), TBM_SETTICFREQ, 10, 0);
  SendMessageW(speed_->Handle(), TBM_SETLINESIZE, 0, 10);
  SendMessageW(speed_->Handle(), TBM_SETPAGESIZE, 0, 5);
  SendMessageW(speed_->Handle(), TBM_SETPOS, TRUE, 70);

  menuDisplay_ = std::make_unique<MenuDisplayChoice>(page, settingsRoot_);
  menuSize_ = std::make_unique<MenuSizeChoice>(page, settingsRoot_);
  longPress_ = std::make_unique<LongPressChoice>(page, settingsRoot_);
  // Only the sample follows the size choice here; writing it out is left to MenuSizeChoice.
  menuSize_->OnChange = [this](MenuSize size) { sample_->SetMenuSize(size); };
}

void AppearancePage::SetDpi(UINT dpi) {
  sample_->SetDpi(dpi);
  for (ColourBox* box : {background_.get(), active_.get(), passive_.get()}) box->SetDpi(dpi);
}

void AppearancePage::FillControlLists(const std::vector<std::wstring>& buttonNames, std::vector<int32_t> buttonCodes) {
  // Every list gets the same names, so position i in any list stands for buttonCodes_[i].
  buttonCodes_ = std::move(buttonCodes);
  for (auto& list : controlLists_) {
    SendMessageW(list->Handle(), CB_RESETCONTENT, 0, 0);
    for (const std::wstring& name : buttonNames) {
      SendMessageW(list->Handle(), CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(name.c_str()));
    }
  }
}

int32_t AppearancePage::CodeOf(int index) const {
  // A missing selection (-1), or any position while no codes are known, gives -1.
  if (index < 0 || index >= static_cast<int>(buttonCodes_.size())) return -1;
  return buttonCodes_[static_cast<size_t>(index)];
}

void AppearancePage::ApplyColours() {
  // Colours are handled as stored integers and go raw to the file and the menu; only the sample
  // gets them through ColourToRgb.
  const int32_t background = background_->Colour(), active = active_->Colour(), passive = passive_->Colour();
  sample_->SetColours(ColourToRgb(background), ColourToRgb(active), ColourToRgb(passive));
  settingsRoot_.WriteInt(kGlobalPreferencesFile, kColourSection, "ActiveMenuItem", active);
  settingsRoot_.WriteInt(kGlobalPreferencesFile, kColourSection, "PassiveMenuItem", passive);
  settingsRoot_.WriteInt(kGlobalPreferencesFile, kColourSection, "Background", background);
  // The record's order is active, passive, background, which differs from the order of the writes
  // above.
  if (menu_) SendControlRecord(menu_, UM_SETCOLOURS, {active, passive, background});
}

void AppearancePage::ApplyMenuControls() {
  std::vector<int32_t> codes;
  // A receiver that lists no buttons (its plug-in failed to start) offers
  // nothing to choose: what is stored for it stays for when it works.
  const bool choosable = !buttonCodes_.empty();
  for (int i = 0; i < kControlListCount; ++i) {
    const int index = Selected(*controlLists_[i]);
    if (choosable) settingsRoot_.WriteInt(receiver_.PreferencesFile(), kControlSection, kControlLists[i].key, index);
    codes.push_back(CodeOf(index));
  }
  if (menu_) SendControlRecord(menu_, UM_SETCONTROLBUTTONS, codes);
}

void AppearancePage::ApplySpeedAndRows() {
  // Positions 0 to 3 give rows 1 to 4.
  const int32_t rows = Selected(*rowCount_) + 1;  // 0 without a selection
  const auto position = static_cast<int32_t>(SendMessageW(speed_->Handle(), TBM_GETPOS, 0, 0));
  settingsRoot_.WriteInt(kGlobalPreferencesFile, kOthersSection, "MenuLabelsCount", rows);
  settingsRoot_.WriteInt(kGlobalPreferencesFile, kOthersSection, "DuSpeed", position);
  // HandleScroll compares against this to skip the TB_ENDTRACK that follows a step already
  // applied.
  appliedSpeed_ = position;
  if (menu_) SendControlRecord(menu_, UM_SETSPEEDANDROWS, {PollIntervalForSpeed(position), rows});
}

bool AppearancePage::LoadColours() {
  // A value that is missing or no number ends this loader: what was
  // selected stays, and nothing is applied.
  const auto active = settingsRoot_.ReadInt(kGlobalPreferencesFile, kColourSection, "ActiveMenuItem");
  // Each colour is set as it is read, so a missing passive value leaves the active one loaded but
  // the sample and menu unchanged.
  if (!active) return false;
  active_->SetColour(*active);
  const auto passive = settingsRoot_.ReadInt(kGlobalPreferencesFile, kColourSection, "PassiveMenuItem");
  if (!passive) return false;
  passive_->SetColour(*passive);
  const auto background = settingsRoot_.ReadInt(kGlobalPreferencesFile, kColourSection, "Background");
  if (!background) return false;
  background_->SetColour(*background);
  ApplyColours();
  return true;
}

bool AppearancePage::LoadMenuControls() {
  for (int i = 0; i < kControlListCount; ++i) {
    const auto index = settingsRoot_.ReadInt(receiver_.PreferencesFile(), kControlSection, kControlLists[i].key);
    // A missing newer key selects nothing (code -1), but a missing older key stops the loop and
    // leaves the remaining lists as they were; nothing is applied in either case.
    if (!index && !kControlLists[i].newerKey) return false;
    SelectOrNothing(*controlLists_[i], index.value_or(-1));
  }
  return true;
}

bool AppearancePage::LoadOthers() {
  const auto rows = settingsRoot_.ReadInt(kGlobalPreferencesFile, kOthersSection, "MenuLabelsCount");
  if (!rows) return false;
  // A stored 0 or 7 clears the selection, and the ApplySpeedAndRows below then writes 0 rows back
  // to the file.
  SendMessageW(rowCount_->Handle(), CB_SETCURSEL, *rows >= 1 && *rows <= 4 ? *rows - 1 : -1, 0);
  const auto speed = settingsRoot_.ReadInt(kGlobalPreferencesFile, kOthersSection, "DuSpeed");
  if (!speed) return false;
  // ApplySpeedAndRows writes both values back and sends the converted poll interval to the menu.
  SendMessageW(speed_->Handle(), TBM_SETPOS, TRUE, ClampSpeed(*speed));
  ApplySpeedAndRows();
  return true;
}

void AppearancePage::LoadAppearance() {
  // Each under its own guard: one that fails leaves the others to run.
  LoadColours();
  LoadMenuControls();
  LoadOthers();
  menuDisplay_->Load();
  menuSize_->Load();
  longPress_->Load();
}

// Returns true when focused is one of the control lists; a negative buttonIndex, meaning no known
// button, still returns true but changes nothing.
bool AppearancePage::LearnButton(HWND focused, int32_t buttonIndex) {
  for (auto& list : controlLists_) {
    if (list->Handle() != focused) continue;
    if (buttonIndex >= 0) {
      SendMessageW(list->Handle(), CB_SETCURSEL, buttonIndex, 0);
      ApplyMenuControls();
    }
    return true;
  }
  return false;
}

bool AppearancePage::HandleCommand(WORD id, WORD code) {
  // Only ids this page owns return true directly; any other id is offered to the three choice
  // helpers in turn, and the first one that takes it ends the search.
  if (id == kBackgroundBox)
    background_->HandleCommand(code);
  else if (id == kActiveBox)
    active_->HandleCommand(code);
  else if (id == kPassiveBox)
    passive_->HandleCommand(code);
  else if (id >= kControlListFirst && id < kControlListFirst + kControlListCount) {
    if (code == CBN_SELCHANGE) ApplyMenuControls();
  } else if (id == kRowCountList) {
    if (code == CBN_SELCHANGE) ApplySpeedAndRows();
  } else {
    return menuDisplay_->HandleCommand(id, code) || menuSize_->HandleCommand(id, code) ||
           longPress_->HandleCommand(id, code);
  }
  return true;
}

bool AppearancePage::HandleScroll(HWND from, WORD code) {
  if (from != speed_->Handle()) return false;
  // A drag reports every position it passes (TB_THUMBTRACK): the file is
  // written and the menu rebuilt once, where the thumb is let go
  // (TB_THUMBPOSITION, then TB_ENDTRACK). A keyboard or mouse step is
  // applied at once; the TB_ENDTRACK that follows it changes nothing.
  if (code == TB_THUMBTRACK) return true;
  // An arrow key moves 70 to 80 and is applied at once; the TB_ENDTRACK after it finds 80 equal to
  // appliedSpeed_ and does nothing.
  if (static_cast<int32_t>(SendMessageW(speed_->Handle(), TBM_GETPOS, 0, 0)) != appliedSpeed_) ApplySpeedAndRows();
  return true;
}

bool AppearancePage::Draw(const DRAWITEMSTRUCT& item) {
  // Only the colour boxes are owner-drawn on this page; false lets the caller send the item
  // elsewhere.
  for (ColourBox* box : {background_.get(), active_.get(), passive_.get()}) {
    if (item.hwndItem == box->Handle()) {
      box->Draw(item);
      return true;
    }
  }
  return false;
}
