#pragma once

#include <functional>

// When the desktop session ends (the session manager's commit request, SIGTERM as sent at
// logout and shutdown, or SIGHUP when the session it ran in hangs up) the program saves as
// a close does, without asking anything, then quits with exit code 0, instead of losing
// what was typed.
void installSessionEndSaver(std::function<void()> save);
