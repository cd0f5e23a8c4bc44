/*
 * Builds and paints the settings window's information panel. The constructor makes the panel 4
 * pixels in from the page's edges, with two painted pictures and the mail link. CreateInfoLabels
 * adds the two centred labels later. SetDpi and ApplyContrast act only on the controls that
 * already exist, so each can run before or after it. The panel asks the page for its brush on
 * every static control's colour message, so when ApplyContrast swaps background_, every text picks
 * it up at the next repaint.
 */
#include "host/settings_ui/information_page.h"

#include "host/forms/dpi.h"
#include "host/forms/fonts.h"
#include "host/forms/paint_scopes.h"

#ifndef KESTRUM_VERSION_TEXT
#define KESTRUM_VERSION_TEXT "0.0.0"
#endif

namespace {

// Version and notice stand at these tops (96 DPI) on the panel.
constexpr int kVersionTop96 = 140;
constexpr int kNoticeTop96 = 256;

void FillRectColour(HDC dc, const RECT& area, COLORREF colour) {
  const BrushHandle brush(CreateSolidBrush(colour));
  FillRect(dc, &area, brush.get());
}

// A remote control seen from above: a dark body with rows of light keys.
void PaintLogo(HDC dc, const RECT& area) {
  FillRectColour(dc, area, RGB(0xFF, 0xFF, 0xFF));
  const int width = area.right - area.left, height = area.bottom - area.top;
  // The body takes the middle half of the width and all but one pixel at top and bottom; for a 48
  // by 48 area it runs from 12 to 36 across.
  RECT body{area.left + width / 4, area.top + 1, area.right - width / 4, area.bottom - 1};
  const BrushHandle bodyBrush(CreateSolidBrush(RGB(0x20, 0x30, 0x80)));
  const SelectedObject brush(dc, bodyBrush.get());
  const SelectedObject pen(dc, GetStockObject(NULL_PEN));
  RoundRect(dc, body.left, body.top, body.right, body.bottom, width / 5, width / 5);
  // Each key is a fifth of the body wide. The two columns start one key in from the body's left
  // and three keys in. The four rows start an eighth of the height down and are a fifth of the
  // height apart. In the 48 by 48 example a key is 4 pixels, the columns start at 16 and 24, and
  // the rows at 7, 16, 25 and 34.
  const int key = (body.right - body.left) / 5;
  for (int row = 0; row < 4; ++row) {
    for (int column = 0; column < 2; ++column) {
      RECT button{body.left + key + column * 2 * key, body.top + height / 8 + row * (height / 5),
                  body.left + 2 * key + column * 2 * key, body.top + height / 8 + row * (height / 5) + key};
      FillRectColour(dc, button, row == 0 ? RGB(0xE0, 0x40, 0x30) : RGB(0xF0, 0xCA, 0xA6));
    }
  }
}

// The name on a band that fades from navy to sky blue.
void PaintBanner(HDC dc, const RECT& area) {
  const int width = area.right - area.left, height = area.bottom - area.top;
  for (int x = 0; x < width; x += 2) {
    // mix runs from 0 at the left edge to 255 at the last pixel column, and the guard keeps a
    // one-pixel width from dividing by zero. The bands are two pixels wide, so only every other
    // column is sampled.
    const int mix = x * 255 / (width > 1 ? width - 1 : 1);
    // Each channel moves linearly from the navy start to the sky end: at mix 0 the colour is (0,
    // 0, 0x80), at mix 255 it is (0xA6, 0xCA, 0xF0).
    const COLORREF colour = RGB(0x00 + (0xA6 * mix) / 255, 0x00 + (0xCA * mix) / 255, 0x80 + (0x70 * mix) / 255);
    RECT band{area.left + x, area.top, area.left + x + 2, area.bottom};
    FillRectColour(dc, band, colour);
  }
  // A negative height asks for that character height: 11/20 of the band, so 55 pixels on a 100
  // pixel band.
  const FontHandle font(CreateFontW(-height * 11 / 20, 0, 0, 0, FW_BOLD, FALSE, FALSE, FALSE, DEFAULT_CHARSET,
                                    OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, ANTIALIASED_QUALITY, FF_ROMAN,
                                    L"Times New Roman"));
  const SelectedObject selected(dc, font.get());
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, RGB(0xFF, 0xFF, 0xFF));
  // DrawTextW takes a non-const rectangle and area is const, hence the copy.
  RECT text = area;
  DrawTextW(dc, L"Kestrum", -1, &text, DT_SINGLELINE | DT_CENTER | DT_VCENTER | DT_NOPREFIX);
}

// The panel answers for the texts on it: they stand on its colour.
class InformationPanel : public Page {
 public:
  // The panel starts with the page's brush as it is at that moment, which is white_. That holds
  // because white_ is declared before background_, so background_ is set from an existing brush in
  // the member initializers.
  InformationPanel(Control* parent, Bounds96 bounds, const InformationPage& page)
      : Page("Panel1", ControlKind::Panel, parent, bounds, page.Background()), page_(page) {}

 protected:
  LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) override {
    // Static children such as the labels send WM_CTLCOLORSTATIC to this panel; every other message
    // goes on to the page's handler.
    if (message != WM_CTLCOLORSTATIC) return Page::HandleMessage(message, wParam, lParam);
    // The text's own cell takes the panel colour and the returned brush paints the rest, so a
    // label matches the panel in either contrast mode.
    SetBkColor(reinterpret_cast<HDC>(wParam), page_.BackgroundColour());
    return reinterpret_cast<LRESULT>(page_.Background());
  }

 private:
  const InformationPage& page_;
};

}  // namespace

// False when the system call fails, as well as when the theme is off.
bool HighContrastOn() {
  HIGHCONTRASTW contrast{};
  contrast.cbSize = sizeof contrast;
  return SystemParametersInfoW(SPI_GETHIGHCONTRAST, sizeof contrast, &contrast, 0) &&
         (contrast.dwFlags & HCF_HIGHCONTRASTON) != 0;
}

InformationPage::InformationPage(Control& page)
    : white_(CreateSolidBrush(RGB(0xFF, 0xFF, 0xFF))), background_(white_.get()) {
  const Bounds96& area = page.Bounds();
  // The panel is 4 pixels in from each edge of the page, so it is 8 narrower and 8 shorter than
  // the page.
  panel_ = std::make_unique<InformationPanel>(&page, Bounds96{4, 4, area.Width - 8, area.Height - 8}, *this);
  panel_->SetVisible(true);
  const int panelWidth = area.Width - 8, panelHeight = area.Height - 8;
  // The logo sits 10 pixels in from the panel's left and bottom: its top at panelHeight - 58 plus
  // its height of 48 leaves 10 below it.
  logo_ = std::make_unique<Picture>("Image1", panel_.get(), Bounds96{10, panelHeight - 58, 48, 48}, PaintLogo);
  // The banner is centred across the panel: on a 500 wide panel its left edge is (500 - 300) / 2 =
  // 100.
  banner_ =
      std::make_unique<Picture>("Image2", panel_.get(), Bounds96{(panelWidth - 300) / 2, 30, 300, 100}, PaintBanner);
  // The link's right edge is 10 pixels in from the panel's right.
  mailTo_ = std::make_unique<LinkLabel>("MailToLabel", panel_.get(), Bounds96{panelWidth - 210, 8, 200, 16},
                                        std::wstring(L"mailto:") + kSupportAddress);
  mailTo_->SetCaption(kSupportAddress);
  mailTo_->KeepCaptionInEveryLanguage();
}

void InformationPage::CreateInfoLabels() {
  version_ = std::make_unique<CentredLabel>("Label11", panel_.get(), nullptr, RGB(0, 0, 0));
  version_->SetCaption(L"Version " KESTRUM_VERSION_TEXT);
  version_->KeepCaptionInEveryLanguage();
  notice_ = std::make_unique<CentredLabel>("Label5", panel_.get(), nullptr, RGB(0, 0, 0));
  notice_->SetCaption(kNoticeText);
  notice_->KeepCaptionInEveryLanguage();
  // With the labels now made, SetDpi gets past its early return and gives them fonts and tops at
  // the DPI already in force. ApplyContrast then gives them the current text colour, which it
  // skipped while they were null.
  SetDpi(dpi_);
  ApplyContrast(highContrast_);
}

void InformationPage::ApplyContrast(bool highContrast) {
  highContrast_ = highContrast;
  // System brushes follow the theme by themselves and are never deleted.
  background_ = highContrast ? GetSysColorBrush(COLOR_WINDOW) : white_.get();
  backgroundColour_ = highContrast ? GetSysColor(COLOR_WINDOW) : RGB(0xFF, 0xFF, 0xFF);
  // The panel paints its own background with the new brush; its static children get the same brush
  // through WM_CTLCOLORSTATIC.
  panel_->SetBackground(background_);
  mailTo_->SetTextColour(highContrast ? GetSysColor(COLOR_HOTLIGHT) : RGB(0x00, 0x4E, 0xB8));
  // On the white panel the texts are black whatever the window-text colour:
  // that may be light without a high-contrast theme too.
  for (CentredLabel* label : {version_.get(), notice_.get()}) {
    // Labels not yet made are skipped; CreateInfoLabels colours them when it makes them.
    if (label) label->SetTextColour(highContrast ? GetSysColor(COLOR_WINDOWTEXT) : RGB(0, 0, 0));
  }
  // Invalidating and erasing the panel and all its children makes the colour change show at once.
  RedrawWindow(panel_->Handle(), nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
}

void InformationPage::SetDpi(UINT dpi) {
  dpi_ = dpi;
  // The plain link font is made first because the hover font is read back from it.
  linkFont_.reset(MakeDialogFont(dpi, FW_NORMAL));
  LOGFONTW underlined{};
  GetObjectW(linkFont_.get(), sizeof underlined, &underlined);
  // The hover font differs from the link font only by the underline.
  underlined.lfUnderline = TRUE;
  linkHoverFont_.reset(CreateFontIndirectW(&underlined));
  mailTo_->SetFonts(linkFont_.get(), linkHoverFont_.get());
  // Before CreateInfoLabels only the link fonts have a control to go to.
  if (!version_) return;
  versionFont_.reset(MakeDialogFont(dpi, FW_BOLD, 12));
  noticeFont_.reset(MakeDialogFont(dpi, FW_NORMAL, 8));
  version_->SetFont(versionFont_.get());
  version_->SetTop(ScaleForDpi(kVersionTop96, dpi));
  notice_->SetFont(noticeFont_.get());
  notice_->SetTop(ScaleForDpi(kNoticeTop96, dpi));
}
