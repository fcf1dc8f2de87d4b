#pragma once

#include <QFont>
#include <QGuiApplication>

// While a plain text box is constructed, Qt lays out a document of its own in the
// application's font, and throws it away. Built with the box's own font standing in for the
// application's, that layout loads no font engine just for itself: the box's engine is
// loaded anyway. The application's font is put back when the build returns or throws.
template <typename Build>
auto builtWithAppFont(const QFont &standIn, Build build)
{
    struct PutBack
    {
        QFont font = QGuiApplication::font();
        ~PutBack() { QGuiApplication::setFont(font); }
    } putBack;
    QGuiApplication::setFont(standIn);
    return build();
}

// Once set, even back to what it was, the application's font no longer follows the
// desktop's theme by itself; a window calls this when the theme changes, to take the
// desktop's font as Qt would have.
void followDesktopFont();
