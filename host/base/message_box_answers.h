#pragma once
// Answering the system's message boxes of this thread without mouse or
// keyboard, so that the remote can close a box that would otherwise leave it
// dead: the box runs its own message loop, and its window procedure gets
// nothing a remote sends.
//
// The boxes stay the system's own (texts, icons, buttons, what screen
// readers announce); they are found among the thread's windows and worked
// with the messages a dialog understands.
#include <windows.h>

#include <functional>

// The message box of this thread the user faces now: a visible, enabled
// dialog window ("#32770") holding nothing but buttons and static texts (so
// not a file dialog); the active window when it is one. Null when none is open.
HWND OpenMessageBox();

enum class BoxAnswer {
  PressFocused,   // the button with the keyboard focus, else the default one
  FocusPrevious,  // the focus to the previous button, as Shift+Tab
  FocusNext,      // the focus to the next button, as Tab
  Dismiss,        // Cancel where the box has one, else its only button
  Default,        // the default button, as Enter with no button focused
};

// Gives box the answer; a button is pressed with BM_CLICK, so the box ends
// as if it had been clicked. An answer the box has no button for does
// nothing. False when box is no open message box that can take an answer
// now (gone, or disabled under another box).
bool AnswerMessageBox(HWND box, BoxAnswer answer);

// The box's button with the keyboard focus, or null. A box opens with the
// focus on its default button (MB_DEFBUTTONn): the answer it gives when
// nobody chooses. DM_GETDEFID does not tell that on every system: Wine's
// boxes answer IDOK there, whatever MB_DEFBUTTONn chose.
HWND FocusedButtonOf(HWND box);
// Presses button of box, as AnswerMessageBox does; false as there, or when
// button is not one of box's.
bool PressBoxButton(HWND box, HWND button);

// While one of this thread's message boxes is open, its own loop takes the
// messages from the queue and hands posted ones straight to their windows;
// the application's loop, and its hooks, see none of them. This sees them:
// for each posted message with this id that any loop on the thread takes
// while a box is open, it calls handler with the message and the box, and the
// message is used up (it reaches no window). With no box open it leaves every
// message alone. Lives as long as the object.
class WhileMessageBoxOpen {
 public:
  using Handler = std::function<void(const MSG& msg, HWND box)>;

  WhileMessageBoxOpen(UINT message, Handler handler);
  ~WhileMessageBoxOpen();
  WhileMessageBoxOpen(const WhileMessageBoxOpen&) = delete;
  WhileMessageBoxOpen& operator=(const WhileMessageBoxOpen&) = delete;

 private:
  static LRESULT CALLBACK MessageTaken(int code, WPARAM removed, LPARAM message);

  UINT message_;
  Handler handler_;
};
