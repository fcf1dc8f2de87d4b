/*
 * Runs its own executable again as a child process to see what the Qt options on a command line do
 * to the main window. The child prints the window's title, direction, style, geometry, session and
 * platform a line each, and the parent compares those lines between runs. An environment variable
 * tells the child that it is one and whether Qt gets the filtered arguments or all of them. One
 * further test calls the filter directly, without a child.
 */
#include "app/commandline.h"
#include "app/tfrm_main.h"

#include <QApplication>
#include <QProcess>
#include <QStyle>
#include <QTest>
#include <QWindow>
#include <cstdio>

namespace {
// The child: the main window as main() starts it, with Qt given the filtered arguments, or
// for comparison all of them; what the options could change is printed a line each.
int showWindow(bool allArguments, int argc, char *argv[])
{
    // Declared before the application because QApplication keeps referring to the argc and argv it
    // was given, so they must outlive it.
    QtArguments filtered(argc, argv);
    QApplication app(allArguments ? argc : filtered.argc(), allArguments ? argv : filtered.argv());
    Tfrm_Main w{StateSteps{}};
    w.show();
    QCoreApplication::processEvents();
    const QRect g = w.geometry();
    std::printf("title=%s\ndirection=%d\nstyle=%s\ngeometry=%d,%d %dx%d\nrestored=%d\nplatform=%s\n",
                qPrintable(w.windowHandle()->title()), int(w.layoutDirection()),
                qPrintable(QApplication::style()->name()), g.x(), g.y(), g.width(), g.height(),
                int(app.isSessionRestored()), qPrintable(QGuiApplication::platformName()));
    return 0;
}

QStringList windowAs(const QString &mode, const QStringList &arguments)
{
    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("ZORBEL_TEST_CHILD"), mode);
    child.setProcessEnvironment(env);
    child.start(QCoreApplication::applicationFilePath(), arguments);
    // A failed child comes back as a single line starting with "child failed", so callers must
    // look for that before they trust a comparison.
    if (!child.waitForFinished(60000) || child.exitCode() != 0)
        return {QStringLiteral("child failed: ") + QString::fromLocal8Bit(child.readAllStandardError())};
    return QString::fromUtf8(child.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
}
} // namespace

class TestCommandLine : public QObject
{
    Q_OBJECT
private slots:
    // Each of Qt's options leaves the window as it is without it; given to Qt whole, the
    // same arguments change it, so the row shows an option that would act.
    void qtOptionsDoNotAct_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::newRow("-reverse") << QStringList{"-reverse"};
        QTest::newRow("-qwindowtitle X") << QStringList{"-qwindowtitle", "X"};
        QTest::newRow("-style windows") << QStringList{"-style", "windows"};
        QTest::newRow("-qwindowgeometry") << QStringList{"-qwindowgeometry", "200x120+7+9"};
        QTest::newRow("-session") << QStringList{"-session", "1234_5"};
        QTest::newRow("-platform minimal, QT_QPA_PLATFORM still counts") << QStringList{"-platform", "minimal"};
        QTest::newRow("several, and others") << QStringList{"-reverse", "--other", "file.txt", "-qwindowtitle", "X"};
    }
    void qtOptionsDoNotAct()
    {
        QFETCH(QStringList, arguments);
        const QStringList plain = windowAs(QStringLiteral("filtered"), {});
        // These two checks prove that the plain run really showed a window; otherwise two children
        // failing alike would compare as equal below.
        QVERIFY2(plain.contains(QStringLiteral("title=Zorbel")), qPrintable(plain.join(u'|')));
        QVERIFY2(plain.contains(QStringLiteral("direction=0")), qPrintable(plain.join(u'|')));
        QCOMPARE(windowAs(QStringLiteral("filtered"), arguments), plain);
        const QStringList all = windowAs(QStringLiteral("all"), arguments);
        // A failed child would also differ from the plain run, so failure is ruled out before the
        // difference counts as the option's effect.
        QVERIFY2(!all.isEmpty() && !all[0].startsWith(QStringLiteral("child failed")), qPrintable(all.join(u'|')));
        QVERIFY(all != plain);
    }

    void programNameAlone()
    {
        char name[] = "/opt/z/zorbel";
        char reverse[] = "-reverse";
        char *argv[] = {name, reverse, nullptr};
        QtArguments arguments(2, argv);
        QCOMPARE(arguments.argc(), 1);
        QCOMPARE(arguments.argv()[0], name);
        QCOMPARE(arguments.argv()[1], nullptr);

        // Started without even its name, it still gives Qt one.
        char *none[] = {nullptr};
        QtArguments empty(0, none);
        QCOMPARE(empty.argc(), 1);
        QCOMPARE(QByteArray(empty.argv()[0]), QByteArray("zorbel"));
        QCOMPARE(empty.argv()[1], nullptr);
    }
};

int main(int argc, char *argv[])
{
    // Read before any application object exists, as a process may hold only one. The mode cannot
    // travel as an argument, since the arguments are what is being tested.
    const QByteArray child = qgetenv("ZORBEL_TEST_CHILD");
    if (!child.isEmpty())
        return showWindow(child == "all", argc, argv);
    QCoreApplication app(argc, argv);
    TestCommandLine test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_commandline.moc"
