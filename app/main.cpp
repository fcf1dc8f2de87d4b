#include "app/commandline.h"
#include "app/menubararrow.h"
#include "app/sessionend.h"
#include "app/tfrm_main.h"
#include "links/appicon.h"
#include "platform/fontrecord.h"
#include "platform/keyboardfocus.h"
#include "platform/qttranslation.h"

#include <QApplication>
#include <cstdio>
#include <cstdlib>

namespace {
bool haveDisplay()
{
    const auto set = [](const char *name) {
        const char *v = std::getenv(name);
        return v && *v;
    };
    return set("DISPLAY") || set("WAYLAND_DISPLAY") || set("QT_QPA_PLATFORM");
}
} // namespace

int main(int argc, char *argv[])
{
    if (const auto answer = commandLineAnswer(argc, argv)) {
        std::fputs(answer->c_str(), stdout);
        return std::fflush(stdout) == 0 ? 0 : 1;
    }
    if (!haveDisplay()) {
        std::fputs("zorbel: no display to open a window on (DISPLAY is not set).\n", stderr);
        return 1;
    }
    QtArguments qtArguments(argc, argv);
    QApplication app(qtArguments.argc(), qtArguments.argv());
    QApplication::setApplicationName(QStringLiteral("Zorbel"));
    // The id the desktop entry and the icons are named by: Wayland's app_id, so the dock
    // shows the entry's icon for the window.
    QGuiApplication::setDesktopFileName(QStringLiteral(ZORBEL_APP_ID));
    QApplication::setStyle(new MenuBarArrowStyle);
    QApplication::setWindowIcon(applicationIcon());
    installQtTranslation(); // without the catalogue Qt's own words stay English
    installFaceSubstitutions();
    keepKeyboardFocus(app);

    Tfrm_Main window;
    SessionEnd sessionEnd(window, [&window] { return window.saveAtSessionEnd(); });
    window.showInitialState();
    const int code = app.exec();
    return code ? code : sessionEnd.exitCode();
}
