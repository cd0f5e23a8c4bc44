#!/usr/bin/python3
"""Keeps the ICCCM WM_STATE property of a display's top-level windows, as a
window manager would, on a test display that has none.

Wine hands its top-level windows to the window manager, and before it hides
a shown window it waits for the manager to have marked it shown (WM_STATE
NormalState); with no manager that wait ends only after 2 s, at every hide.
This process marks each window NormalState when it is mapped and
WithdrawnState when it is unmapped, and does nothing else: it redirects no
map request, moves no window and never touches the focus, so the windows
behave exactly as on a bare display, without the waits.

Prints "ready" once it watches the display named by DISPLAY, then runs until
it is killed or the display goes away.
"""
import signal
import sys

from Xlib import X, display, error

NORMAL_STATE = 1
WITHDRAWN_STATE = 0


def main():
    # The keeper lives as long as its display, which a hang-up of the
    # terminal that started the session does not end either.
    signal.signal(signal.SIGHUP, signal.SIG_IGN)
    screen = display.Display()
    # A window may be gone before its state is written: nothing to keep then.
    screen.set_error_handler(lambda err, request: None)
    root = screen.screen().root
    wm_state = screen.intern_atom("WM_STATE")
    root.change_attributes(event_mask=X.SubstructureNotifyMask)

    def mark(window, state):
        window.change_property(wm_state, wm_state, 32, [state, X.NONE])

    for window in root.query_tree().children:
        try:
            attributes = window.get_attributes()
        except error.XError:
            continue
        if attributes.map_state != X.IsUnmapped and not attributes.override_redirect:
            mark(window, NORMAL_STATE)
    screen.flush()
    print("ready", flush=True)

    while True:
        event = screen.next_event()
        if event.type == X.MapNotify and not event.override:
            mark(event.window, NORMAL_STATE)
        elif event.type == X.UnmapNotify:
            mark(event.window, WITHDRAWN_STATE)
        else:
            continue
        screen.flush()


if __name__ == "__main__":
    try:
        main()
    except (error.ConnectionClosedError, KeyboardInterrupt, BrokenPipeError):
        sys.exit(0)
