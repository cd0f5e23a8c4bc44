// The information page in this process, under colours the test sets: Wine
// has no high-contrast themes, so the page is told, as the settings window
// tells it from the system's setting.
#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <string>

#include "host/settings_ui/information_page.h"
#include "host/tests/support/kestrum_process.h"
#include "testsupport/message_pump.h"

namespace {

// A topmost, visible popup at 40,40, 560 by 360, so the page has a window on screen that no other
// window covers when its pixels are read.
class TestForm : public Window {
 public:
  TestForm() : Window("TestForm", ControlKind::Form, nullptr) {
    CreateWindowOfClass(L"KestrumInformationTestForm", WS_EX_TOPMOST, WS_POPUP | WS_VISIBLE, 40, 40, 560, 360);
  }
};

// A dark high-contrast scheme's colours while it lives; the ones before after.
class DarkColours {
 public:
  // Saves the three system colours first, then sets black window, white text and yellow hot-light
  // for the whole desktop.
  DarkColours() {
    for (size_t i = 0; i < 3; ++i) before_[i] = GetSysColor(kElements[i]);
    const COLORREF dark[3] = {RGB(0, 0, 0), RGB(0xFF, 0xFF, 0xFF), RGB(0xFF, 0xFF, 0)};
    SetSysColors(3, kElements, dark);
  }
  // Restores the saved colours, so later tests see the system as it was.
  ~DarkColours() { SetSysColors(3, kElements, before_); }

 private:
  static constexpr INT kElements[3] = {COLOR_WINDOW, COLOR_WINDOWTEXT, COLOR_HOTLIGHT};
  COLORREF before_[3] = {};
};

// Looks only at direct children, in z order; the rfind at 0 is a prefix test on text cut to 199
// characters.
HWND ChildWithTextStarting(HWND parent, const std::wstring& start) {
  for (HWND child = GetWindow(parent, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
    wchar_t text[200] = {};
    GetWindowTextW(child, text, 200);
    if (std::wstring(text).rfind(start, 0) == 0) return child;
  }
  return nullptr;
}

// Puts a COLORREF, which holds red in its low byte, in 0xRRGGBB order to compare with screen
// pixels: RGB(0xFF, 0xFF, 0) gives 0xFFFF00.
uint32_t Rgb(COLORREF colour) { return (GetRValue(colour) << 16) | (GetGValue(colour) << 8) | GetBValue(colour); }

// Reads the screen, so it holds only while the window is painted and in front; a single matching
// pixel is enough.
bool Shows(HWND window, COLORREF colour) {
  RECT area;
  GetWindowRect(window, &area);
  const std::vector<uint32_t> pixels = ScreenPixels(area);
  return std::find(pixels.begin(), pixels.end(), Rgb(colour)) != pixels.end();
}

}  // namespace

TEST(InformationPage, InAHighContrastThemeThePanelAndItsTextsTakeTheThemesColours) {
  const DarkColours dark;
  TestForm form;
  Page page("TabSheet4", ControlKind::Page, &form, Bounds96{0, 0, 560, 360});
  page.SetVisible(true);
  InformationPage information(page);
  // The labels must exist before the panel's children are searched for them.
  information.CreateInfoLabels();
  const HWND panel = information.PanelHandle();
  const HWND version = ChildWithTextStarting(panel, L"Version ");
  const HWND mailTo = ChildWithTextStarting(panel, kSupportAddress);
  ASSERT_NE(version, nullptr);
  ASSERT_NE(mailTo, nullptr);

  const struct {
    bool highContrast;
    COLORREF panel, text, link;
  } cases[] = {
      {true, RGB(0, 0, 0), RGB(0xFF, 0xFF, 0xFF), RGB(0xFF, 0xFF, 0)},
      {false, RGB(0xFF, 0xFF, 0xFF), RGB(0, 0, 0), RGB(0x00, 0x4E, 0xB8)},  // white, whatever the theme
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.highContrast ? "high contrast" : "normal");
    information.ApplyContrast(c.highContrast);
    // Invalidating and redrawing at once, then pumping, makes the screen show the colours just
    // applied before it is read.
    RedrawWindow(form.Handle(), nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
    PumpMessagesFor(100);
    EXPECT_EQ(information.BackgroundColour(), c.panel);
    RECT panelArea;
    GetWindowRect(panel, &panelArea);
    // A 10-pixel square below the labels, where every pixel must be the panel's colour.
    const RECT emptySpot{panelArea.left + 20, panelArea.top + 200, panelArea.left + 30, panelArea.top + 210};
    const std::vector<uint32_t> spot = ScreenPixels(emptySpot);
    EXPECT_TRUE(std::all_of(spot.begin(), spot.end(), [&](uint32_t pixel) { return pixel == Rgb(c.panel); }))
        << std::hex << (spot.empty() ? 0 : spot.front());
    EXPECT_TRUE(Shows(version, c.text)) << "the version in the text colour";
    EXPECT_TRUE(Shows(version, c.panel)) << "on the panel's colour";
    EXPECT_TRUE(Shows(mailTo, c.link)) << "the address in the link colour";
  }
}
