#pragma once

class QApplication;

// Keeps the keyboard with the program's windows where no window manager hands it over.
// On a bare X server a new window does not get the keyboard, and when a modal window
// closes the X server gives it to the root window, where keys go to whatever lies under
// the pointer, often nothing. So a window that is shown, or that a closed modal window
// leaves free, is made active when no window of the program holds the keyboard. Under a
// window manager the request only repeats what the manager does anyway.
void keepKeyboardFocus(QApplication &app);
