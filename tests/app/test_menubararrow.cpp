#include "app/menubararrow.h"

#include <QApplication>
#include <QMainWindow>
#include <QMenuBar>
#include <QTest>
#include <QToolButton>
#include <algorithm>
#include <optional>

using namespace Qt::StringLiterals;

// A menu bar built with its extension arrow left to the arrow's first show ends with the
// icon a bar built as Qt builds it has, in place before the arrow is first drawn; while the
// arrow stays hidden, no icon is made.
class TestMenuBarArrow : public QObject
{
    Q_OBJECT
private:
    // Records whether the arrow had its icon when it was first drawn.
    class FirstPaint : public QObject
    {
    public:
        std::optional<bool> hadIcon;
        bool eventFilter(QObject *watched, QEvent *event) override
        {
            if (event->type() == QEvent::Paint && !hadIcon)
                hadIcon = !static_cast<QToolButton *>(watched)->icon().isNull();
            return false;
        }
    };

    static QToolButton *arrowOf(QMenuBar *bar)
    {
        return bar->findChild<QToolButton *>(u"qt_menubar_ext_button"_s, Qt::FindDirectChildrenOnly);
    }

    static void addMenus(QMenuBar *bar)
    {
        for (const QString &title : {u"ファイル(&F)"_s, u"編集(&E)"_s, u"書式(&O)"_s, u"検索(&S)"_s, u"ヘルプ(&H)"_s})
            bar->addMenu(title)->addAction(u"項目"_s);
    }

    static QList<QSize> sorted(QList<QSize> sizes)
    {
        std::sort(sizes.begin(), sizes.end(), [](QSize a, QSize b) {
            return std::pair(a.width(), a.height()) < std::pair(b.width(), b.height());
        });
        return sizes;
    }

private slots:
    void initTestCase()
    {
        QApplication::setStyle(new MenuBarArrowStyle);
    }

    void arrowMadeAtFirstShow_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<bool>("arrowShows");
        QTest::newRow("too narrow for the titles") << 90 << true;
        QTest::newRow("wide enough") << 600 << false;
    }
    void arrowMadeAtFirstShow()
    {
        QFETCH(int, width);
        QFETCH(bool, arrowShows);
        QMainWindow window;
        QMenuBar *bar = menuBarWithLateArrow(window);
        addMenus(bar);
        window.resize(width, 120);
        QToolButton *arrow = arrowOf(bar);
        QVERIFY(arrow);
        QVERIFY(arrow->icon().isNull()); // Debian 12 and 13 run a Qt whose menu bar was read
        FirstPaint firstPaint;
        arrow->installEventFilter(&firstPaint);

        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QCOMPARE(arrow->isVisible(), arrowShows);
        QCOMPARE(arrow->icon().isNull(), !arrowShows);
        if (!arrowShows)
            return;
        QTRY_VERIFY(firstPaint.hadIcon.has_value());
        QVERIFY(*firstPaint.hadIcon);

        QMainWindow qtsWindow;
        const QIcon qts = arrowOf(qtsWindow.menuBar())->icon();
        const QIcon ours = arrow->icon();
        QVERIFY(!qts.isNull());
        for (const int size : {8, 12, 16, 24, 32, 64, 128}) {
            for (const QIcon::Mode mode : {QIcon::Normal, QIcon::Disabled, QIcon::Active}) {
                QCOMPARE(ours.pixmap(QSize(size, size), mode).toImage(),
                         qts.pixmap(QSize(size, size), mode).toImage());
            }
        }
        // Qt 6.8 lists a file by the size it was added with until its image is read, and by
        // the image's own size after; both icons have now been asked for every size.
        QCOMPARE(sorted(ours.availableSizes()), sorted(qts.availableSizes()));
    }
};

QTEST_MAIN(TestMenuBarArrow)
#include "test_menubararrow.moc"
