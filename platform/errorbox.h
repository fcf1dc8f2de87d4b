#pragma once

#include <QString>
#include <exception>
#include <functional>

// The one place an exception becomes visible: a modal error box captioned with the
// application's title. Qt does not carry exceptions out of event handlers, so every
// handler boundary catches and hands the exception here.

// The error box's text: the message, with "." appended when its last character sorts
// above ".".
QString errorBoxText(const QString &message);

void showErrorBox(const QString &message);
void showException(std::exception_ptr error);

// Tests and headless callers replace the modal error box; an empty function restores it.
void setErrorBoxHandler(std::function<void(const QString &text)> handler);

// Runs f; an exception is shown in the error box. Returns whether f completed.
template <class F>
bool runGuarded(F &&f)
{
    try {
        f();
        return true;
    } catch (...) {
        showException(std::current_exception());
        return false;
    }
}
