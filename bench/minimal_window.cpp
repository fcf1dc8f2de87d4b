// The yardsticks for the program's start-up, at the program's designed size: the least a Qt
// Widgets main window needs to appear, and with --text the same window showing one line in
// a plain text box, which adds the font system's first use (loading its configuration and
// its font list). startup.sh times both beside zorbel.
#include <QApplication>
#include <QMainWindow>
#include <QPlainTextEdit>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    const bool withText = QApplication::arguments().contains(QStringLiteral("--text"));
    QMainWindow window;
    window.setWindowTitle(QStringLiteral("Minimal"));
    window.resize(343, 202);
    if (withText)
        window.setCentralWidget(new QPlainTextEdit(QStringLiteral("Zorbel")));
    window.show();
    return app.exec();
}
