#include "app/appfontstandin.h"

#include <QApplication>
#include <QFontDatabase>
#include <QPlainTextEdit>
#include <QTest>
#include <utility>
#include <stdexcept>

using namespace Qt::StringLiterals;

// A text box built with its font standing in for the application's is the box built
// plainly; the application's font is the very one it was, after the build and after a build
// that throws; and the desktop's font is taken again when asked.
class TestAppFontStandIn : public QObject
{
    Q_OBJECT
private slots:
    void builtBoxIsThePlainBox_data()
    {
        QTest::addColumn<QFont>("font");
        QFont pixels(u"IPAPGothic"_s);
        pixels.setPixelSize(12);
        QFont points(u"DejaVu Serif"_s, 31);
        points.setItalic(true);
        QTest::newRow("the window's face in pixels") << pixels;
        QTest::newRow("another face in points, italic") << points;
    }

    // The box's font is compared once the box has been given a font of its own, as the
    // program always gives it: before, Qt finds the stand-in box's font already equal to its
    // window's and leaves it marking no attribute as inherited.
    void builtBoxIsThePlainBox()
    {
        QFETCH(QFont, font);
        QWidget window;
        window.setFont(font);
        const QFont appFont = QGuiApplication::font();

        auto *plain = new QPlainTextEdit(&window);
        auto *standIn = builtWithAppFont(window.font(), [&] { return new QPlainTextEdit(&window); });
        QVERIFY(QGuiApplication::font().isCopyOf(appFont));
        QCOMPARE(standIn->document()->defaultFont(), plain->document()->defaultFont());

        QFont own(u"IPAPMincho"_s);
        own.setPixelSize(80);
        for (QPlainTextEdit *box : {plain, standIn}) {
            box->setFont(own);
            box->setPlainText(u"Zorbel ゾルベル"_s);
        }
        for (auto [a, b] : {std::pair<QWidget *, QWidget *>(standIn, plain), {standIn->viewport(), plain->viewport()}}) {
            QCOMPARE(a->font(), b->font());
            QCOMPARE(a->font().resolveMask(), b->font().resolveMask());
        }
        QCOMPARE(standIn->document()->defaultFont(), plain->document()->defaultFont());
        QCOMPARE(standIn->document()->size(), plain->document()->size());
    }

    void appFontIsPutBackWhenTheBuildThrows()
    {
        const QFont appFont = QGuiApplication::font();
        QVERIFY_THROWS_EXCEPTION(std::runtime_error, builtWithAppFont(QFont(u"DejaVu Serif"_s, 40), []() -> int {
            throw std::runtime_error("no box");
        }));
        QVERIFY(QGuiApplication::font().isCopyOf(appFont));
    }

    void desktopFontIsTakenAgain()
    {
        const QFont desktop = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
        QGuiApplication::setFont(QFont(u"DejaVu Serif"_s, 31));
        QVERIFY(QGuiApplication::font() != desktop);
        followDesktopFont();
        QCOMPARE(QGuiApplication::font(), desktop);
    }
};

QTEST_MAIN(TestAppFontStandIn)
#include "test_appfontstandin.moc"
