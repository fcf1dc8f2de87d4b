#pragma once

#include <functional>

// When the desktop session ends (the session manager's commit request, or SIGTERM as sent
// at logout and shutdown) the program saves as a close does, without asking anything,
// then quits with exit code 0, instead of losing what was typed.
void installSessionEndSaver(std::function<void()> save);
