// The settings window and the entry dialog in this process, told of a DPI
// change as Windows tells a window moved to another monitor: each size that
// matters is measured at 144 DPI, after the change to 96, and back at 144.
#include <gtest/gtest.h>
#include <windows.h>

#include <commctrl.h>

#include <cstdio>
#include <string>

#include "config/settings_root.h"
#include "host/forms/paint_scopes.h"
#include "host/remote/active_receiver.h"
#include "host/settings_ui/entry_dialog.h"
#include "host/settings_ui/settings_ids.h"
#include "host/settings_ui/settings_window.h"
#include "host/tests/support/window_driver.h"
#include "testsupport/message_pump.h"
#include "testsupport/temp_dir.h"

namespace {

using namespace settings_ids;

// What Windows sends: the new DPI, and where the window should now stand
// (its frame scaled by the change).
void ChangeDpi(HWND window, UINT from, UINT to) {
  RECT frame;
  GetWindowRect(window, &frame);
  RECT suggested{frame.left, frame.top,
                 frame.left + MulDiv(frame.right - frame.left, static_cast<int>(to), static_cast<int>(from)),
                 frame.top + MulDiv(frame.bottom - frame.top, static_cast<int>(to), static_cast<int>(from))};
  SendMessageW(window, WM_DPICHANGED, MAKEWPARAM(to, to), reinterpret_cast<LPARAM>(&suggested));
  PumpMessagesFor(20);
}

struct Measured {
  SIZE dialogClient;
  SIZE dialogWindow;
  int nameFieldWidth;
  int dialogFontHeight;
  int entryRow;
  int gridRow;
  int colourBoxField;
  int colourBoxLine;
};

SIZE ClientSize(HWND window) {
  RECT client;
  GetClientRect(window, &client);
  return {client.right, client.bottom};
}

int FontHeight(HWND control) {
  LOGFONTW font{};
  GetObjectW(reinterpret_cast<HFONT>(SendMessageW(control, WM_GETFONT, 0, 0)), sizeof font, &font);
  return font.lfHeight;
}

Measured Measure(HWND settings, HWND dialog) {
  RECT nameField;
  GetWindowRect(ControlById(dialog, kNameField), &nameField);
  Measured measured{};
  measured.dialogClient = ClientSize(dialog);
  RECT frame;
  GetWindowRect(dialog, &frame);
  measured.dialogWindow = {frame.right - frame.left, frame.bottom - frame.top};
  measured.nameFieldWidth = nameField.right - nameField.left;
  measured.dialogFontHeight = FontHeight(ControlById(dialog, kNameField));
  measured.entryRow = static_cast<int>(SendMessageW(ControlById(settings, kEntryList), LB_GETITEMHEIGHT, 0, 0));
  measured.gridRow = static_cast<int>(SendMessageW(ControlById(settings, kHotKeyGrid), LB_GETITEMHEIGHT, 0, 0));
  for (int box : {kBackgroundBox, kActiveBox, kPassiveBox}) {
    const HWND combo = ControlById(settings, box);
    const int field = static_cast<int>(SendMessageW(combo, CB_GETITEMHEIGHT, static_cast<WPARAM>(-1), 0));
    const int line = static_cast<int>(SendMessageW(combo, CB_GETITEMHEIGHT, 0, 0));
    EXPECT_TRUE(box == kBackgroundBox || (field == measured.colourBoxField && line == measured.colourBoxLine))
        << "the three boxes alike";
    measured.colourBoxField = field;
    measured.colourBoxLine = line;
  }
  return measured;
}

// The window around a client area of this size, with the frame of dpi.
SIZE FrameAt(SIZE client, HWND window, UINT dpi) {
  using AdjustForDpiFn = BOOL(WINAPI*)(LPRECT, DWORD, BOOL, DWORD, UINT);
  const auto adjustForDpi = reinterpret_cast<AdjustForDpiFn>(
      reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"user32.dll"), "AdjustWindowRectExForDpi")));
  RECT frame{0, 0, client.cx, client.cy};
  if (!adjustForDpi) return {0, 0};
  adjustForDpi(&frame, static_cast<DWORD>(GetWindowLongW(window, GWL_STYLE)), FALSE,
               static_cast<DWORD>(GetWindowLongW(window, GWL_EXSTYLE)), dpi);
  return {frame.right - frame.left, frame.bottom - frame.top};
}

}  // namespace

TEST(Dpi, TheEntryDialogTheRowsAndTheColourBoxesTakeTheSizesOfEachDpi) {
  const TempDir dir;
  const SettingsRoot settingsRoot{dir.WithSeparator()};
  const ActiveReceiver receiver;
  SettingsWindow settings(settingsRoot, receiver, L"", SettingsWindow::Events{});
  EntryDialog dialog;
  const UINT start = 96;  // Wine's DPI: the windows are made at it, then moved to 144
  ASSERT_EQ(GetDeviceCaps(WindowDc(nullptr).get(), LOGPIXELSY), static_cast<int>(start));

  const struct {
    UINT dpi;
    Measured expected;
  } steps[] = {
      // 530 x 101 client, a 401-pixel name field and 8-point type at 96 DPI;
      // rows of 17 (entries) and 16 (hot keys); colour boxes' lines of 16.
      {144, {{795, 152}, {}, 602, -16, 26, 24, 24, 24}},
      {96, {{530, 101}, {}, 401, -11, 17, 16, 16, 16}},
      {144, {{795, 152}, {}, 602, -16, 26, 24, 24, 24}},
  };
  UINT dpi = start;
  for (const auto& step : steps) {
    ChangeDpi(settings.Handle(), dpi, step.dpi);
    ChangeDpi(dialog.Handle(), dpi, step.dpi);
    dpi = step.dpi;
    const Measured m = Measure(settings.Handle(), dialog.Handle());
    std::printf(
        "at %u DPI: entry dialog window %ldx%ld, client %ldx%ld, name field %d wide, font height %d; "
        "entry row %d, hot-key row %d, colour box field %d and line %d\n",
        dpi, m.dialogWindow.cx, m.dialogWindow.cy, m.dialogClient.cx, m.dialogClient.cy, m.nameFieldWidth,
        m.dialogFontHeight, m.entryRow, m.gridRow, m.colourBoxField, m.colourBoxLine);
    SCOPED_TRACE(std::to_string(dpi) + " DPI");
    // The window holds the client area of the DPI in the frame of the DPI;
    // Wine draws its frame at its own DPI whatever the message said, so the
    // client area it leaves is measured only where that is the DPI.
    const SIZE window = FrameAt(step.expected.dialogClient, dialog.Handle(), dpi);
    EXPECT_EQ(m.dialogWindow.cx, window.cx);
    EXPECT_EQ(m.dialogWindow.cy, window.cy);
    if (dpi == start) {
      EXPECT_EQ(m.dialogClient.cx, step.expected.dialogClient.cx);
      EXPECT_EQ(m.dialogClient.cy, step.expected.dialogClient.cy);
    }
    EXPECT_EQ(m.nameFieldWidth, step.expected.nameFieldWidth);
    EXPECT_EQ(m.dialogFontHeight, step.expected.dialogFontHeight);
    EXPECT_EQ(m.entryRow, step.expected.entryRow);
    EXPECT_EQ(m.gridRow, step.expected.gridRow);
    EXPECT_EQ(m.colourBoxLine, step.expected.colourBoxLine);
    // The field is as high as a line; Wine counts two pixels of its frame in.
    EXPECT_GE(m.colourBoxField, step.expected.colourBoxField);
    EXPECT_LE(m.colourBoxField, step.expected.colourBoxField + 2);
  }
}
