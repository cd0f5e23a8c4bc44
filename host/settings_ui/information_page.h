#pragma once
// The settings window's "Information" page: a white panel with the program's
// logo and banner (drawn here, no image files), the support address, the
// version and a one-line notice. In a high-contrast theme the panel and its
// texts take the theme's colours instead.
#include <memory>

#include "host/forms/centred_label.h"
#include "host/forms/link_label.h"
#include "host/forms/picture.h"
#include "host/forms/window.h"
#include "win32/handles.h"

class InformationPage {
 public:
  // The page's contents on page (a tab page of the settings window).
  explicit InformationPage(Control& page);

  // The version and notice labels; made once at start.
  void CreateInfoLabels();
  // Fonts and label positions for a window at dpi.
  void SetDpi(UINT dpi);
  // The panel's and the texts' colours: white and the fixed ones, or in a
  // high-contrast theme the theme's window, text and link colours.
  void ApplyContrast(bool highContrast);
  HBRUSH Background() const { return background_; }
  COLORREF BackgroundColour() const { return backgroundColour_; }
  HWND PanelHandle() const { return panel_->Handle(); }

 private:
  BrushHandle white_;
  std::unique_ptr<Page> panel_;
  std::unique_ptr<Picture> logo_;
  std::unique_ptr<Picture> banner_;
  std::unique_ptr<LinkLabel> mailTo_;
  std::unique_ptr<CentredLabel> version_;
  std::unique_ptr<CentredLabel> notice_;
  FontHandle versionFont_;
  FontHandle noticeFont_;
  FontHandle linkFont_;
  FontHandle linkHoverFont_;
  UINT dpi_ = 96;
  bool highContrast_ = false;
  HBRUSH background_ = nullptr;  // white_ or a system brush: never deleted here
  COLORREF backgroundColour_ = RGB(0xFF, 0xFF, 0xFF);
};

// Whether the user chose a high-contrast theme.
bool HighContrastOn();

// What the page shows.
inline constexpr wchar_t kSupportAddress[] = L"support@kestrum.org";
inline constexpr wchar_t kNoticeText[] =
    L"Kestrum runs your PC from the sofa with the remote control you already have.";
