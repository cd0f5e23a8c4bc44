/*
 * Turns the plug-in's receiver status into a status line, the tray tip and icon, and a
 * notification. Refresh feeds the driver status and the current tick count to the watch. When it
 * changes, Retell updates the tray and then calls the line listener. When the watch reports a
 * loss, the tray shows a warning notice.
 */
#include "host/menu/receiver_status_indicator.h"

#include <windows.h>

#include "host/base/builtin_texts.h"
#include "win32/code_page.h"

// Failed and any value outside the enum both give receiverFailed.
const std::wstring& StateText(ReceiverState state) {
  const MessageTexts& texts = CurrentTexts();
  switch (state) {
    case ReceiverState::Ready:
      return texts.receiverReady;
    case ReceiverState::Waiting:
      return texts.receiverWaiting;
    case ReceiverState::NoReceiver:
      return texts.receiverNotFound;
    case ReceiverState::Failed:
      break;
  }
  return texts.receiverFailed;
}

ReceiverStatusIndicator::ReceiverStatusIndicator(PluginHost& plugins, const ActiveReceiver& receiver, TrayIcon& tray)
    : plugins_(plugins), receiver_(receiver), tray_(tray) {}

std::wstring ReceiverStatusIndicator::Line() const {
  // The line stays empty until the watch has seen a status.
  if (!watch_.Seen()) return {};
  const ReceiverStatus& status = watch_.Last();
  return StatusLine(Widen(receiver_.Name()), StateText(status.State), Widen(status.Detail));
}

std::wstring ReceiverStatusIndicator::TrayTip() const { return TrayTipWithStatus(CurrentTexts().trayTip, Line()); }

// Counted as ready before the first status, so the icon starts in colour.
bool ReceiverStatusIndicator::Ready() const { return !watch_.Seen() || watch_.Last().State == ReceiverState::Ready; }

void ReceiverStatusIndicator::Retell() {
  tray_.Show(TrayTip(), Ready());
  if (OnLineChanged) OnLineChanged(Line());
}

void ReceiverStatusIndicator::Refresh() {
  const ReceiverWatch::Outcome outcome = watch_.Observe(plugins_.DriverStatus(), GetTickCount64());
  if (outcome.Changed) Retell();
  if (outcome.NoticeLoss) {
    std::wstring text;
    try {
      text = FormatTranslated(CurrentTexts().receiverLost, Line());
    } catch (const BrokenMessageText&) {
      // A broken translation costs the user the words around the status,
      // never the notification.
      text = Line();
    }
    tray_.ShowNotice(CurrentTexts().trayTip, text);
  }
}

void ReceiverStatusIndicator::ReceiverChanged() {
  // Restart comes first, so the new receiver is asked at once and its losses are timed from now.
  watch_.Restart();
  Refresh();
}
