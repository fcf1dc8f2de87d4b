/*
 * Tests the about box against its designed layout, texts, fonts, keys and links. Positions and
 * sizes are written in design pixels at 96 per inch and scaled to the screen before they are
 * compared, and the tables name controls by strings that member() resolves on a freshly made box.
 * Links are clicked with a stub opener in place, which records the targets. The last test runs the
 * box modally through showAboutBox and follows its lifetime with guarded pointers.
 */
#include "links/aboutbox.h"
#include "platform/fontrecord.h"
#include "platform/muldiv.h"
#include "tests/support/stubopener.h"

#include <QApplication>
#include <QFile>
#include <QFontInfo>
#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>
#include <QTimer>

using namespace Qt::StringLiterals;

namespace {
// Scales one design length to the screen: at 120 pixels per inch a width of 232 becomes 290. At 96
// it is unchanged.
int px(int design)
{
    return MulDiv(design, screenPixelsPerInch(), 96);
}

// Scales position and size separately and so rounds each on its own: at 120 pixels per inch 15,
// 15, 33, 33 becomes 19, 19, 41, 41. Scaling the right edge instead could differ by a pixel.
QRect scaled(const QRect &r)
{
    return QRect(px(r.left()), px(r.top()), px(r.width()), px(r.height()));
}

// The upstream version of debian/changelog's newest entry, "zorbel (1.1-1) ...": the box
// must show what the package is built as.
QString changelogVersion()
{
    QFile changelog(QStringLiteral(ZORBEL_CHANGELOG));
    // The text returned on failure cannot match the box, so a missing changelog shows up as a
    // readable failure in the version row.
    if (!changelog.open(QIODevice::ReadOnly))
        return QStringLiteral("<no changelog>");
    // The captured part stops at the first hyphen or closing bracket, so "zorbel (1.1-1)" gives
    // 1.1 and the package revision is left out. Only the first line is read, where the newest
    // entry stands.
    static const QRegularExpression head(QStringLiteral(R"(^zorbel \(([^)-]+)[^)]*\))"));
    return head.match(QString::fromUtf8(changelog.readLine())).captured(1);
}

QWidget *member(Tfrm_AboutBox &box, const QByteArray &name)
{
    // Built anew for each call, because the pointers belong to the box passed in. An unknown name
    // gives a null pointer.
    const QHash<QByteArray, QWidget *> members{
        {"Panel1", box.Panel1},   {"ProgramIcon", box.ProgramIcon}, {"ProductName", box.ProductName},
        {"Version", box.Version}, {"Copyright", box.Copyright},     {"OKButton", box.OKButton},
        {"lbl_HP", box.lbl_HP},   {"lbl_Mail", box.lbl_Mail},
    };
    return members.value(name);
}
} // namespace

class TestAboutBox : public QObject
{
    Q_OBJECT
private slots:
    // As the program does at start: the stored Windows faces map to installed ones.
    void initTestCase() { installFaceSubstitutions(); }

    void form()
    {
        Tfrm_AboutBox box;
        QCOMPARE(box.windowTitle(), u"バージョン情報"_s);
        QCOMPARE(box.size(), QSize(px(232), px(161)));
        // Equal limits mean that the user cannot resize the box.
        QCOMPARE(box.minimumSize(), box.maximumSize());
        QVERIFY(!(box.windowFlags() & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint)));
        QCOMPARE(box.font().pixelSize(), px(12));
        // The named face may be substituted, so both sides are resolved through QFontInfo and the
        // faces really used are compared.
        QCOMPARE(QFontInfo(box.font()).family(), QFontInfo(QFont(u"MS UI Gothic"_s)).family());
    }

    // Fixed boxes sit exactly where the layout puts them.
    void fixedGeometry_data()
    {
        QTest::addColumn<QByteArray>("name");
        QTest::addColumn<QRect>("rect");
        QTest::newRow("Panel1") << "Panel1"_ba << QRect(7, 7, 218, 122);
        QTest::newRow("ProgramIcon") << "ProgramIcon"_ba << QRect(15, 15, 33, 33);
        QTest::newRow("OKButton") << "OKButton"_ba << QRect(82, 133, 69, 23);
    }
    void fixedGeometry()
    {
        QFETCH(QByteArray, name);
        QFETCH(QRect, rect);
        Tfrm_AboutBox box;
        QCOMPARE(member(box, name)->geometry(), scaled(rect));
    }

    // Labels sit at their place on the panel, size themselves to their text and stay
    // inside the panel; each control's hint is its property and its tooltip.
    void labels_data()
    {
        QTest::addColumn<QByteArray>("name");
        QTest::addColumn<QPoint>("topLeft");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("hint");
        // Positions are relative to the panel, not to the window, and are in design pixels.
        QTest::newRow("ProductName") << "ProductName"_ba << QPoint(95, 13) << u"Zorbel"_s << u"ソフト名です"_s;
        QTest::newRow("Version") << "Version"_ba << QPoint(95, 37) << u"Version "_s + changelogVersion() << u"バージョンです"_s;
        QTest::newRow("lbl_HP") << "lbl_HP"_ba << QPoint(8, 64) << u"https://www.zorbel.example/"_s
                                << u"サイトを開きます"_s;
        QTest::newRow("lbl_Mail") << "lbl_Mail"_ba << QPoint(8, 80) << u"author@zorbel.example"_s
                                  << u"作者にメールを送りつけます"_s;
        QTest::newRow("Copyright") << "Copyright"_ba << QPoint(23, 105)
                                   << u"Copyright (C) 2026 Zorbel Works"_s << u"著作権です"_s;
    }
    void labels()
    {
        QFETCH(QByteArray, name);
        QFETCH(QPoint, topLeft);
        QFETCH(QString, text);
        QFETCH(QString, hint);
        Tfrm_AboutBox box;
        auto *label = qobject_cast<QLabel *>(member(box, name));
        // Also catches a name that member() does not know, since casting a null pointer gives
        // null.
        QVERIFY(label);
        QCOMPARE(label->parentWidget(), box.Panel1);
        QCOMPARE(label->pos(), QPoint(px(topLeft.x()), px(topLeft.y())));
        QCOMPARE(label->text(), text);
        // The label must be as large as its text needs in the current font, so the expected size
        // is computed and not written in the table.
        QCOMPARE(label->size(), label->sizeHint());
        // contentsRect leaves out the panel's frame, so a label that ran over the border would
        // fail. Both rectangles are in the panel's coordinates.
        QVERIFY(box.Panel1->contentsRect().contains(label->geometry()));
        QCOMPARE(label->property("hint").toString(), hint);
        QCOMPARE(label->toolTip(), hint); // no "|": the short half is the whole hint
    }

    void iconAndButton()
    {
        Tfrm_AboutBox box;
        QCOMPARE(box.ProgramIcon->property("hint").toString(), u"アイコンです"_s);
        QVERIFY(box.ProgramIcon->hasScaledContents());
        QVERIFY(!box.ProgramIcon->pixmap().isNull());
        QCOMPARE(box.OKButton->text(), u"閉じる"_s);
        QVERIFY(box.OKButton->isDefault());
        QCOMPARE(box.OKButton->cursor().shape(), Qt::PointingHandCursor);
        // An unset dynamic property is an invalid QVariant, so this tells "no hint at all" from an
        // empty one.
        QVERIFY(!box.OKButton->property("hint").isValid());
        QVERIFY(!box.Panel1->property("hint").isValid());
    }

    void fonts()
    {
        Tfrm_AboutBox box;
        QCOMPARE(QFontInfo(box.ProductName->font()).family(), QFontInfo(QFont(u"MS UI Gothic"_s)).family());
        QCOMPARE(box.ProductName->font().pixelSize(), px(16));
        // Equality with the box's font means that these labels have no font of their own, unlike
        // the product name and the links.
        QCOMPARE(box.Version->font(), box.font());
        QCOMPARE(box.Copyright->font(), box.font());
        for (QLabel *link : {box.lbl_HP, box.lbl_Mail}) {
            QCOMPARE(QFontInfo(link->font()).family(), QFontInfo(QFont(u"ＭＳ Ｐゴシック"_s)).family());
            QCOMPARE(link->font().pixelSize(), px(12));
            QVERIFY(link->font().underline());
            QCOMPARE(link->palette().color(QPalette::WindowText), QColor(Qt::blue));
            QCOMPARE(link->cursor().shape(), Qt::PointingHandCursor);
        }
    }

    // Enter and Escape both press the close button.
    void keysClose_data()
    {
        QTest::addColumn<int>("key");
        QTest::newRow("Escape") << int(Qt::Key_Escape);
        QTest::newRow("Return") << int(Qt::Key_Return);
        QTest::newRow("keypad Enter") << int(Qt::Key_Enter);
    }
    void keysClose()
    {
        QFETCH(int, key);
        Tfrm_AboutBox box;
        box.show();
        // The focus widget is null until the window is active, and the key below is sent to it.
        QVERIFY(QTest::qWaitForWindowActive(&box));
        QCOMPARE(QApplication::focusWidget(), box.OKButton);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key(key));
        QVERIFY(!box.isVisible());
        // Escape in a plain QDialog gives Rejected. Accepted shows that the key went through the
        // button.
        QCOMPARE(box.result(), int(QDialog::Accepted));
    }

    // A click on a link opens it with the desktop's opener and leaves the box open.
    void linksOpen_data()
    {
        QTest::addColumn<QByteArray>("name");
        QTest::addColumn<QString>("target");
        QTest::newRow("web page") << "lbl_HP"_ba << u"https://www.zorbel.example/"_s;
        QTest::newRow("mail") << "lbl_Mail"_ba << u"mailto:author@zorbel.example"_s;
    }
    void linksOpen()
    {
        QFETCH(QByteArray, name);
        QFETCH(QString, target);
        // Made before the box and the clicks, so that it is in place when a link is opened.
        StubOpener stub;
        Tfrm_AboutBox box;
        box.show();
        QVERIFY(QTest::qWaitForWindowExposed(&box));
        QWidget *link = member(box, name);
        // A right click must not open the link. If it did, the recorded list would hold two calls
        // and the comparison below would fail.
        QTest::mouseClick(link, Qt::RightButton);
        QTest::mouseClick(link, Qt::LeftButton);
        // Polls for a while, as the call may be recorded only after the click has returned.
        QTRY_COMPARE(stub.calls(), QList<QStringList>{{target}});
        QVERIFY(box.isVisible());
        // A cursor override set while the link was opening must be gone again.
        QCOMPARE(QGuiApplication::overrideCursor(), nullptr);
    }

    // Each request makes a new box, centred on its owner, and releases it once it closed.
    void showAboutBoxReleases()
    {
        QWidget owner;
        owner.setGeometry(100, 80, 640, 400);
        owner.show();
        QList<QPointer<Tfrm_AboutBox>> seen;
        QPoint centreOffset;
        // The second round shows that a request works again after the first box has been released.
        for (int i = 0; i < 2; ++i) {
            // showAboutBox blocks, so the check is queued to run in its event loop. The position
            // is read before Escape closes the box.
            QTimer::singleShot(0, [&] {
                auto *box = qobject_cast<Tfrm_AboutBox *>(QApplication::activeModalWidget());
                seen << box;
                if (box) {
                    centreOffset = box->geometry().center() - owner.geometry().center();
                    QTest::keyClick(box, Qt::Key_Escape);
                }
            });
            showAboutBox(&owner);
            QCOMPARE(seen.size(), i + 1);
            QVERIFY(seen.last());
            QCOMPARE(seen.last()->parentWidget(), &owner);
            // Two pixels of tolerance cover the rounding of the two centres.
            QVERIFY2(centreOffset.manhattanLength() <= 2, "centred on its owner");
            // The box is still alive when showAboutBox returns, as checked above, because its
            // deletion is only queued. No event loop runs here to carry it out, so it is delivered
            // by hand and the guarded pointer then turns null.
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            QVERIFY(!seen.last());
        }
    }
};

// Generates main for this class; the .moc file has to follow in the same source because the class
// is defined here.
QTEST_MAIN(TestAboutBox)
#include "test_aboutbox.moc"
