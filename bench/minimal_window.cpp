// The yardsticks for the program's start-up, at the program's designed size: the least a Qt
// Widgets main window needs to appear; with --text the same window showing one line in a
// plain text box, which adds the font system's first use (loading its configuration and its
// font list); and with --designed the window zorbel shows from an empty folder, built plainly:
// its menu titles and status line in the window's face, an empty text box in the text box's
// face, at their designed sizes. startup.sh times them beside zorbel.
#include <QApplication>
#include <QMainWindow>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QStatusBar>

namespace {
QFont face(const QString &family, int pixels)
{
    QFont font(family);
    font.setPixelSize(pixels);
    return font;
}

// The designed faces as zorbel draws them: their first installed stand-ins.
void buildDesigned(QMainWindow &window)
{
    window.setFont(face(QStringLiteral("IPAPGothic"), 12));
    for (const char *title : {"ファイル(&F)", "編集(&E)", "フォント(&O)", "ヘルプ(&H)"})
        window.menuBar()->addMenu(QString::fromUtf8(title));
    auto *box = new QPlainTextEdit;
    box->setFont(face(QStringLiteral("IPAPMincho"), 80));
    window.setCentralWidget(box);
    window.statusBar();
}
} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    const QStringList arguments = QApplication::arguments();
    QMainWindow window;
    window.setWindowTitle(QStringLiteral("Minimal"));
    window.resize(343, 202);
    if (arguments.contains(QStringLiteral("--text")))
        window.setCentralWidget(new QPlainTextEdit(QStringLiteral("Zorbel")));
    else if (arguments.contains(QStringLiteral("--designed")))
        buildDesigned(window);
    window.show();
    return app.exec();
}
