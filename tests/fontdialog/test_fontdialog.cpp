/*
 * Tests the font dialog on two levels: the rules that turn a confirmed choice into a new font are
 * called directly with rows of data, and the dialog itself is opened and worked with simulated
 * keys and clicks. For the second kind a test sets the dialog's Font, hands runDialog a function
 * that finds the window's controls by object name and drives them, and compares Font once the
 * dialog has closed. Face substitutions are set up once before the tests, because many of them
 * open the dialog on a Japanese face name that stands for another installed face.
 */
#include "fontdialog/fontchoice.h"
#include "fontdialog/fontdialog.h"
#include "fontdialog/fontdialogwindow.h"
#include "platform/muldiv.h"

#include <QApplication>
#include <QColorDialog>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFile>
#include <QFontDatabase>
#include <QImage>
#include <QPainter>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRegularExpression>
#include <QSet>
#include <QStandardPaths>
#include <QtEndian>
#include <QTest>
#include <QTimer>
#include <functional>

// Lets both types travel as columns of the test tables: addColumn and QFETCH store and fetch them
// through Qt's metatype system. The declarations have to stay outside the unnamed namespace below.
Q_DECLARE_METATYPE(FontRecord)
Q_DECLARE_METATYPE(DialogChoice)

namespace {
// This name is reached through a face substitution, so tests that use it also check that the
// dialog keeps the stored name and does not hand back the face that stands in for it.
const QString kMincho = QStringLiteral("ＭＳ Ｐ明朝");
const QString kDejaVu = QStringLiteral("DejaVu Sans");
const QString kIpaGothic = QStringLiteral("IPAGothic");

// Builds a font at a fixed 96 pixels per inch, so the expected heights do not depend on the
// screen. A negative height comes from a point size as size * 96 / 72: 12 points give -16. Rows
// with a positive height use it as a cell height.
FontRecord font(const QString &name, int height, int charset, TColor color, int style = 0,
                FontPitch pitch = FontPitch::Default)
{
    FontRecord f;
    f.name = name;
    f.height = height;
    f.charset = charset;
    f.color = color;
    f.style = style;
    f.pitch = pitch;
    f.pixelsPerInch = 96;
    return f;
}

// The choice a dialog holds when opened on the font and confirmed untouched.
DialogChoice untouched(const FontRecord &f)
{
    // Size and the two picked flags keep their defaults, which is how a choice says that the user
    // left them alone. Face, weight, effects, charset and colour are filled in from the font, as
    // the dialog's controls would show them.
    DialogChoice c;
    c.face = f.name;
    c.weight = (f.style & fsBold) ? 700 : 400;
    c.italic = f.style & fsItalic;
    c.underline = f.style & fsUnderline;
    c.strikeOut = f.style & fsStrikeOut;
    c.charset = f.charset;
    c.color = f.color;
    return c;
}

// Spells out each compared field for a failure message. The colour is printed as eight hex digits,
// so a system colour with its high bits set stays distinguishable from a plain one.
QString describe(const FontRecord &f)
{
    return QStringLiteral("%1 h%2 pitch%3 style%4 charset%5 color%6 ppi%7")
        .arg(f.name)
        .arg(f.height)
        .arg(int(f.pitch))
        .arg(f.style)
        .arg(f.charset)
        .arg(quint32(f.color), 8, 16, QLatin1Char('0'))
        .arg(f.pixelsPerInch);
}

// The resolution is compared next to sameAs, so a result with the right height but another
// pixelsPerInch fails too. A failed QVERIFY2 returns from this helper only and the calling test
// runs on, which is why the calls stand last in their tests.
void compareFonts(const FontRecord &actual, const FontRecord &expected)
{
    QVERIFY2(actual.sameAs(expected) && actual.pixelsPerInch == expected.pixelsPerInch,
             qPrintable(describe(actual) + QStringLiteral(" != ") + describe(expected)));
}

// Compares the whole family name. A family that Qt lists with its foundry, such as "IPAGothic
// [ZRBL]", is not found under its plain name here.
bool installed(const QString &family)
{
    return QFontDatabase::families().contains(family);
}

// The first and last columns of an image that hold ink, or -1 for both when none does.
QPair<int, int> inkColumns(const QImage &image)
{
    int first = -1;
    int last = -1;
    for (int x = 0; x < image.width(); ++x) {
        for (int y = 0; y < image.height(); ++y) {
            // Text is antialiased, so its edges are grey. A pixel counts as ink only when darker
            // than 160 of 255, which leaves out the faintest fringe. Both the drawn box and the
            // reference in inkWidth go through this threshold, so their widths can be compared.
            if (qGray(image.pixel(x, y)) < 160) {
                if (first < 0)
                    first = x;
                last = x;
                // One dark pixel settles the column. `last` moves on with each inked column while
                // `first` stays at the earliest, so blank columns between digits do not end the
                // range.
                break;
            }
        }
    }
    return {first, last};
}

// The ink of `text` drawn whole in `font`, black on white.
int inkWidth(const QString &text, const QFont &font)
{
    const QFontMetrics metrics(font);
    // Leaves one font height of white on the left and at least as much on the right of the text's
    // advance, so a glyph that reaches past its advance is not cut off and the measured ink is
    // complete.
    QImage image(metrics.horizontalAdvance(text) + 2 * metrics.height(), 2 * metrics.height(),
                 QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setFont(font);
    painter.setPen(Qt::black);
    painter.drawText(metrics.height(), metrics.ascent() + metrics.height() / 2, text);
    // Painting has to be finished before the image is read.
    painter.end();
    const auto [first, last] = inkColumns(image);
    // Both columns are inclusive, hence the + 1: ink from column 20 to 45 is 26 pixels wide.
    // Without any ink the width is 0 and not the 1 that -1 and -1 would give.
    return first < 0 ? 0 : last - first + 1;
}

// Opens the dialog on its font and lets `act` work the window while it runs. A window
// that `act` left open is cancelled, so a failed step cannot hang the test.
bool runDialog(TFontDialog &dialog, const std::function<void(FontDialogWindow &)> &act)
{
    // Execute blocks in its own event loop, so the work is queued first and runs as soon as that
    // loop starts. Capturing by reference holds because this function does not return before
    // Execute does.
    QTimer::singleShot(0, [&] {
        auto *window = qobject_cast<FontDialogWindow *>(QApplication::activeModalWidget());
        if (!window) {
            // Closes whatever modal window is up instead, since Execute would otherwise wait for
            // it forever. The failure is recorded by hand because a QVERIFY here would return
            // before the close.
            QTest::qFail("the font dialog is not the active modal window", __FILE__, __LINE__);
            if (QWidget *other = QApplication::activeModalWidget())
                other->close();
            return;
        }
        // A failed check inside `act` returns only from `act`, so control comes back here with the
        // window still open. The reject then makes Execute return false, which is also how tests
        // that deliberately leave the window open end as cancelled.
        act(*window);
        if (window->isVisible())
            window->reject();
    });
    return dialog.Execute(nullptr);
}

// Looks a control up by object name and type. A missing one stops the whole program through
// qFatal, so callers use the result without a null check; renaming an object in the window breaks
// these tests at once.
template<typename T>
T *child(FontDialogWindow &window, const char *name)
{
    T *widget = window.findChild<T *>(QLatin1String(name));
    if (!widget)
        qFatal("the font dialog has no %s", name);
    return widget;
}

// Clicks the real button, so a disabled OK leaves the window open, as it would for a user.
void pressOk(FontDialogWindow &window)
{
    QTest::mouseClick(child<QDialogButtonBox>(window, "buttons")
                          ->button(QDialogButtonBox::Ok),
                      Qt::LeftButton);
}

// Replaces the whole text by key events, so the edit's validation and change signals run as in
// real typing. An empty `size` types nothing and leaves the field blank.
void typeSize(FontDialogWindow &window, const QString &size)
{
    QLineEdit *edit = child<QComboBox>(window, "sizeBox")->lineEdit();
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Backspace);
    QTest::keyClicks(edit, size);
}

// Moves a list's selection with the keyboard, as a user confirms an entry in it.
void pickByKeys(QComboBox *box, const QVariant &data)
{
    // findData gives -1 for a value that is not in the list. The check stops here, before the loop
    // would send keys towards an index that cannot be reached.
    const int target = box->findData(data);
    QVERIFY2(target >= 0, qPrintable(data.toString() + QStringLiteral(" is not offered")));
    // The direction is chosen once from the starting index. The loop sends at most as many keys as
    // the list has entries, so a box that ignores the keys ends in a failed comparison and not in
    // an endless loop.
    const Qt::Key key = target > box->currentIndex() ? Qt::Key_Down : Qt::Key_Up;
    for (int step = box->count(); step > 0 && box->currentIndex() != target; --step)
        QTest::keyClick(box, key);
    QCOMPARE(box->currentIndex(), target);
}

// Takes the entry whose text equals the face, so a name listed with its foundry does not pass for
// the plain one. An unlisted face fails here and leaves the selection as it was.
void selectFace(FontDialogWindow &window, const QString &face)
{
    QListWidget *faces = child<QListWidget>(window, "faceList");
    const QList<QListWidgetItem *> found = faces->findItems(face, Qt::MatchExactly);
    QVERIFY2(!found.isEmpty(), qPrintable(face + QStringLiteral(" is not listed")));
    faces->setCurrentItem(found.first());
}

// A copy of an installed font file that names another maker in its OS/2 table: the same
// family from a second foundry, as Qt then lists it twice.
QByteArray fromAnotherFoundry(const QString &fontFile, const char vendor[4])
{
    QFile file(fontFile);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QByteArray font = file.readAll();
    // A font file begins with a 12-byte header whose bytes 4 and 5 hold the number of tables,
    // big-endian. Anything shorter, like a file that cannot be opened, gives an empty array, which
    // Qt then refuses to load as a font.
    if (font.size() < 12)
        return {};
    const int tables = qFromBigEndian<quint16>(font.constData() + 4);
    // The table directory follows the header in records of 16 bytes, with the tag first and the
    // table's offset at byte 8. The second condition ends the walk at the end of the data even if
    // the header promises more records: record 0 needs 28 bytes, record 1 needs 44.
    for (int i = 0; i < tables && 12 + 16 * (i + 1) <= font.size(); ++i) {
        const char *record = font.constData() + 12 + 16 * i;
        const qsizetype os2 = qFromBigEndian<quint32>(record + 8);
        // The vendor field is bytes 58 to 61 of the table, so the data must reach offset + 62
        // before it is touched. Four bytes replace four, which keeps the offsets of the other
        // tables valid.
        if (QByteArrayView(record, 4) == "OS/2" && os2 + 62 <= font.size())
            return font.replace(os2 + 58, 4, QByteArray(vendor, 4)); // achVendID
    }
    return {};
}

// Returns the charsets in list order with duplicates kept, so tests can also count how often one
// is offered.
QList<int> offeredCharsets(FontDialogWindow &window)
{
    QComboBox *scripts = child<QComboBox>(window, "scriptBox");
    QList<int> charsets;
    for (int i = 0; i < scripts->count(); ++i)
        charsets.append(scripts->itemData(i).toInt());
    return charsets;
}
} // namespace

// Qt Test runs the private slots in the order they are declared. A slot whose name ends in _data
// fills the table for the slot of the same name, which then runs once for each row.
class TestFontDialog : public QObject
{
    Q_OBJECT
private slots:
    // Runs before the other tests and their data functions, so the Japanese names are mapped by
    // the time a window or a QFont needs them. A failure here keeps the rest from running: the IPA
    // fonts are required.
    void initTestCase()
    {
        installFaceSubstitutions();
        QVERIFY2(installed(kIpaGothic), "the IPA fonts (fonts-ipafont) are not installed");
    }

    // Each row gives the font the dialog was opened on, the choice it was left with and the font
    // that must result. No window is involved, so a failing row points at the rules themselves.
    void okRules_data()
    {
        QTest::addColumn<FontRecord>("opened");
        QTest::addColumn<DialogChoice>("choice");
        QTest::addColumn<FontRecord>("expected");

        const FontRecord base =
            font(kMincho, -16, SHIFTJIS_CHARSET, 0x00336699, fsUnderline, FontPitch::Variable);
        // `with` starts from `base` and not from the row's opened font. A row opened on a variant
        // therefore has to repeat that variant in its expected font, as the 120 ppi row does.
        auto with = [&](auto change) {
            FontRecord f = base;
            change(f);
            return f;
        };
        // Starts from the untouched choice, so each row states only what the user did.
        auto choose = [&](auto change, const FontRecord &from) {
            DialogChoice c = untouched(from);
            change(c);
            return c;
        };

        // The baseline for the table: with no size and nothing picked, the font comes back equal.
        QTest::newRow("OK without changes") << base << untouched(base) << base;

        // 20 * 96 / 72 is 26.67, which rounds to 27 and is stored negative.
        QTest::newRow("new size only")
            << base << choose([](DialogChoice &c) { c.size = 20; }, base)
            << with([](FontRecord &f) { f.height = -27; });

        // At 120 pixels per inch 12 points are 12 * 120 / 72 = 20 pixels. The screen's resolution
        // or a fixed 96 would give another height, 16 in the latter case.
        const FontRecord at120 = with([](FontRecord &f) { f.pixelsPerInch = 120; });
        QTest::newRow("size through the font's pixels per inch")
            << at120 << choose([](DialogChoice &c) { c.size = 12; }, at120)
            << with([](FontRecord &f) { f.pixelsPerInch = 120; f.height = -20; });

        // -14 is 10.5 points at 96 ppi: a size left alone must not round it to -15.
        const FontRecord between = with([](FontRecord &f) { f.height = -14; });
        QTest::newRow("size left alone keeps a height between sizes")
            << between << untouched(between) << between;
        // A positive height would change its sign if it were recomputed from a size, so this row
        // fails when an untouched size is written back.
        const FontRecord cell = with([](FontRecord &f) { f.height = 20; });
        QTest::newRow("size left alone keeps a cell height") << cell << untouched(cell) << cell;

        // A charset that was never picked is still used when the face changes, because the old one
        // belonged to the old face. The rows after this one show the opposite for an unchanged
        // face.
        QTest::newRow("new face takes the dialog's charset without a script pick")
            << base
            << choose([](DialogChoice &c) { c.face = QStringLiteral("DejaVu Sans"); c.charset = 0; },
                      base)
            << with([](FontRecord &f) { f.name = QStringLiteral("DejaVu Sans"); f.charset = 0; });

        const FontRecord dejavu = font(kDejaVu, -16, SHIFTJIS_CHARSET, clBlack);
        QTest::newRow("face differing only in case keeps the charset")
            << dejavu
            << choose([](DialogChoice &c) { c.face = QStringLiteral("dejavu SANS"); c.charset = 0; },
                      dejavu)
            << font(QStringLiteral("dejavu SANS"), -16, SHIFTJIS_CHARSET, clBlack);
        // Case has to be ignored for full-width letters as well, so a comparison that folds only
        // ASCII would take this for a new face and store charset 0. The name itself is taken as
        // the dialog gives it.
        QTest::newRow("full-width face differing only in case keeps the charset")
            << base
            << choose([](DialogChoice &c) { c.face = QStringLiteral("ｍｓ ｐ明朝"); c.charset = 0; },
                      base)
            << with([](FontRecord &f) { f.name = QStringLiteral("ｍｓ ｐ明朝"); });

        // Several changes at once must not disturb each other: 9 points become -12, underline goes
        // although the opened font had it, and charset 0 is ignored because the face is the same
        // and scriptPicked is unset.
        QTest::newRow("same face, new size and style, script list not picked")
            << base
            << choose([](DialogChoice &c) {
                   c.size = 9;
                   c.weight = 700;
                   c.italic = true;
                   c.strikeOut = true;
                   c.underline = false;
                   c.charset = 0;
               }, base)
            << with([](FontRecord &f) { f.height = -12; f.style = fsBold | fsItalic | fsStrikeOut; });
        // Compare with the row above: the flag, not the differing value, makes the charset count
        // when the face stays.
        QTest::newRow("same face with a script picked")
            << base << choose([](DialogChoice &c) { c.charset = 161; c.scriptPicked = true; }, base)
            << with([](FontRecord &f) { f.charset = 161; });

        // Colour follows the same pattern as the script: a different value in the choice means
        // nothing until colorPicked is set, as the next row does.
        QTest::newRow("colour not picked is kept")
            << base << choose([](DialogChoice &c) { c.color = clRed; }, base) << base;
        QTest::newRow("colour picked")
            << base << choose([](DialogChoice &c) { c.color = clRed; c.colorPicked = true; }, base)
            << with([](FontRecord &f) { f.color = clRed; });

        // The choice carries no pitch, so the font's own pitch has to survive even when the face
        // is replaced. The charset stays too, since the untouched choice brings the opened one
        // along.
        const FontRecord fixed = with([](FontRecord &f) { f.pitch = FontPitch::Fixed; });
        QTest::newRow("pitch kept through a new face")
            << fixed << choose([](DialogChoice &c) { c.face = QStringLiteral("IPAGothic"); }, fixed)
            << with([](FontRecord &f) { f.pitch = FontPitch::Fixed; f.name = QStringLiteral("IPAGothic"); });

        // This row and the next pin the boundary: 400 clears the bold bit and 401 sets it, so the
        // test is "greater than 400" and not "equal to 700".
        const FontRecord bold = with([](FontRecord &f) { f.style = fsBold; });
        QTest::newRow("weight 400 is not bold")
            << bold << choose([](DialogChoice &c) { c.weight = 400; }, bold)
            << with([](FontRecord &f) { f.style = 0; });
        QTest::newRow("weight 401 is bold")
            << base << choose([](DialogChoice &c) { c.weight = 401; c.underline = false; }, base)
            << with([](FontRecord &f) { f.style = fsBold; });
    }
    void okRules()
    {
        QFETCH(FontRecord, opened);
        QFETCH(DialogChoice, choice);
        QFETCH(FontRecord, expected);
        compareFonts(applyFontDialogResult(opened, choice), expected);
    }

    // The dialog opens on every kind of font as it is and gives it back equal.
    void okWithoutChangesKeepsFont_data()
    {
        QTest::addColumn<FontRecord>("opened");
        QTest::newRow("substituted face, system colour")
            << font(kMincho, -16, SHIFTJIS_CHARSET, clWindowText, fsBold | fsUnderline,
                    FontPitch::Variable);
        // Neither value is an ordinary list entry. The dialog has to show them as current all the
        // same, or confirming would replace them with something it does list.
        QTest::newRow("custom colour, charset the face lacks")
            << font(kIpaGothic, -13, 178, 0x00123456, fsItalic | fsStrikeOut, FontPitch::Fixed);
        QTest::newRow("height between sizes") << font(kIpaGothic, -14, 0, clRed);
        QTest::newRow("cell height") << font(kIpaGothic, 20, SHIFTJIS_CHARSET, TColor(0x00800000));
        QTest::newRow("default height") << font(kIpaGothic, 0, SHIFTJIS_CHARSET, clBlack);
    }
    void okWithoutChangesKeepsFont()
    {
        QFETCH(FontRecord, opened);
        TFontDialog dialog;
        dialog.Font = opened;
        // Reads what the controls show before confirming. A mismatch returns from the lambda,
        // runDialog cancels the window, and the QVERIFY(ok) below fails as well.
        const bool ok = runDialog(dialog, [&](FontDialogWindow &window) {
            QCOMPARE(child<QListWidget>(window, "faceList")->currentItem()->text(), opened.name);
            QComboBox *colors = child<QComboBox>(window, "colorBox");
            QCOMPARE(TColor(colors->currentData().toInt()), opened.color);
            QCOMPARE(child<QComboBox>(window, "scriptBox")->currentData().toInt(), opened.charset);
            pressOk(window);
        });
        QVERIFY(ok);
        compareFonts(dialog.Font, opened);
    }

    void newSizeOnly_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("height");
        // Both heights come from size * 96 / 72: 20 points are 26.67 and round to 27, 100 points
        // are 133.33 and round to 133. The second size can only be reached by typing.
        QTest::newRow("a listed size") << QStringLiteral("20") << -27;
        QTest::newRow("a whole size not listed") << QStringLiteral("100") << -133;
    }
    void newSizeOnly()
    {
        QFETCH(QString, typed);
        QFETCH(int, height);
        const FontRecord opened =
            font(kMincho, -16, SHIFTJIS_CHARSET, clWindowText, fsItalic, FontPitch::Variable);
        TFontDialog dialog;
        dialog.Font = opened;
        QVERIFY(runDialog(dialog, [&](FontDialogWindow &window) {
            typeSize(window, typed);
            pressOk(window);
        }));
        // Starting from the opened font makes this check that typing a size changes nothing but
        // the height.
        FontRecord expected = opened;
        expected.height = height;
        compareFonts(dialog.Font, expected);
    }

    void sizeThatIsNotWholeCannotBeConfirmed()
    {
        TFontDialog dialog;
        dialog.Font = font(kIpaGothic, -16, SHIFTJIS_CHARSET, clBlack);
        const FontRecord opened = dialog.Font;
        const bool ok = runDialog(dialog, [&](FontDialogWindow &window) {
            // An empty field has no size, so OK must be disabled, and Return must not get round
            // that by pressing the default button. The "0" typed next is a whole number but still
            // no usable size. The window is left open on purpose, and runDialog cancels it.
            typeSize(window, QString());
            QPushButton *okButton = child<QDialogButtonBox>(window, "buttons")
                                        ->button(QDialogButtonBox::Ok);
            QVERIFY(!okButton->isEnabled());
            QTest::keyClick(&window, Qt::Key_Return);
            QVERIFY(window.isVisible());
            QTest::keyClicks(child<QComboBox>(window, "sizeBox")->lineEdit(), QStringLiteral("0"));
            QVERIFY(!okButton->isEnabled());
        });
        QVERIFY(!ok);
        compareFonts(dialog.Font, opened);
    }

    void cancelLeavesFontUnchanged_data()
    {
        QTest::addColumn<QString>("how");
        QTest::newRow("Cancel button") << QStringLiteral("cancel");
        QTest::newRow("Escape") << QStringLiteral("escape");
        QTest::newRow("closing the window") << QStringLiteral("close");
    }
    void cancelLeavesFontUnchanged()
    {
        QFETCH(QString, how);
        const FontRecord opened = font(kMincho, -16, SHIFTJIS_CHARSET, clWindowText);
        TFontDialog dialog;
        dialog.Font = opened;
        const bool ok = runDialog(dialog, [&](FontDialogWindow &window) {
            // Size, style and colour are all changed first, so there is something to throw away
            // when the dialog is cancelled.
            typeSize(window, QStringLiteral("36"));
            child<QListWidget>(window, "styleList")->setCurrentRow(3);
            pickByKeys(child<QComboBox>(window, "colorBox"), int(clRed));
            if (how == QLatin1String("cancel"))
                QTest::mouseClick(child<QDialogButtonBox>(window, "buttons")
                                      ->button(QDialogButtonBox::Cancel),
                                  Qt::LeftButton);
            else if (how == QLatin1String("escape"))
                QTest::keyClick(&window, Qt::Key_Escape);
            else
                window.close();
            // Checks that the chosen way closed the window by itself. Without this, runDialog's
            // own reject would hide a dead button or key, since Execute returns false then too.
            QVERIFY(!window.isVisible());
        });
        QVERIFY(!ok);
        compareFonts(dialog.Font, opened);
    }

    void scriptsOffered_data()
    {
        QTest::addColumn<QString>("face");
        QTest::addColumn<QList<int>>("offered");
        QTest::addColumn<QList<int>>("absent");
        // `offered` need not be the full list, and `absent` names charsets that must not appear,
        // so a dialog that offered everything for each face would fail.
        QTest::newRow("Latin face with Greek, Cyrillic, Turkish and Baltic letters")
            << kDejaVu << QList<int>{0, 161, 162, 186, 204} << QList<int>{128, 129, 134, 136};
        QTest::newRow("Japanese face") << kIpaGothic << QList<int>{0, 128} << QList<int>{129};
        QTest::newRow("substituted name offers its stand-in's")
            << kMincho << QList<int>{0, 128} << QList<int>{129};
    }
    void scriptsOffered()
    {
        QFETCH(QString, face);
        QFETCH(QList<int>, offered);
        QFETCH(QList<int>, absent);
        if (face == kDejaVu && !installed(kDejaVu))
            QSKIP("DejaVu Sans is not installed");
        TFontDialog dialog;
        dialog.Font = font(face, -16, ANSI_CHARSET, clBlack);
        // Nothing is confirmed here: the lists are only read, and runDialog cancels the window
        // afterwards.
        runDialog(dialog, [&](FontDialogWindow &window) {
            const QList<int> charsets = offeredCharsets(window);
            for (int charset : offered)
                QVERIFY2(charsets.contains(charset), qPrintable(QString::number(charset)));
            for (int charset : absent)
                QVERIFY2(!charsets.contains(charset), qPrintable(QString::number(charset)));
            // The font is opened with this charset and the face supports it as well, so it has two
            // reasons to be in the list and must still appear once.
            QCOMPARE(charsets.count(ANSI_CHARSET), 1);
        });
    }

    // A confirmed pick in the colour or script list is applied on OK.
    void pickFromList_data()
    {
        QTest::addColumn<QByteArray>("list");
        QTest::addColumn<int>("value");
        QTest::addColumn<FontRecord>("expected");
        const FontRecord opened = font(kDejaVu, -16, ANSI_CHARSET, clWindowText);
        // Each expected font differs from the opened one in a single field, so a pick in one list
        // that leaked into the other would show up. The opened font must match the one built in
        // pickFromList.
        FontRecord cyrillic = opened;
        cyrillic.charset = 204;
        FontRecord blue = opened;
        blue.color = clBlue;
        QTest::newRow("script") << QByteArray("scriptBox") << 204 << cyrillic;
        QTest::newRow("colour") << QByteArray("colorBox") << int(clBlue) << blue;
    }
    void pickFromList()
    {
        QFETCH(QByteArray, list);
        QFETCH(int, value);
        QFETCH(FontRecord, expected);
        if (!installed(kDejaVu))
            QSKIP("DejaVu Sans is not installed");
        TFontDialog dialog;
        dialog.Font = font(kDejaVu, -16, ANSI_CHARSET, clWindowText);
        QVERIFY(runDialog(dialog, [&](FontDialogWindow &window) {
            pickByKeys(child<QComboBox>(window, list.constData()), value);
            pressOk(window);
        }));
        compareFonts(dialog.Font, expected);
    }

    void newFaceTakesItsCharset_data()
    {
        QTest::addColumn<QString>("face");
        QTest::addColumn<int>("charset");
        // The dialog opens with SHIFTJIS_CHARSET, which is 128. DejaVu Sans does not offer it, so
        // the list falls back to 0, while IPAGothic does and keeps it. No script is picked: the
        // new face alone makes the charset count.
        QTest::newRow("face without the script falls back to its first") << kDejaVu << 0;
        QTest::newRow("face with the script keeps it") << kIpaGothic << 128;
    }
    void newFaceTakesItsCharset()
    {
        QFETCH(QString, face);
        QFETCH(int, charset);
        if (!installed(kDejaVu))
            QSKIP("DejaVu Sans is not installed");
        TFontDialog dialog;
        dialog.Font = font(kMincho, -16, SHIFTJIS_CHARSET, clBlack);
        QVERIFY(runDialog(dialog, [&](FontDialogWindow &window) {
            selectFace(window, face);
            pressOk(window);
        }));
        QCOMPARE(dialog.Font.name, face);
        QCOMPARE(dialog.Font.charset, charset);
    }

    // Refilling the script list for another face is no pick: back on the first face,
    // its character set stays even though the list now shows another.
    void faceChangedAndBackKeepsCharset()
    {
        if (!installed(kDejaVu))
            QSKIP("DejaVu Sans is not installed");
        const FontRecord opened = font(kMincho, -16, DEFAULT_CHARSET, clBlack);
        TFontDialog dialog;
        dialog.Font = opened;
        QVERIFY(runDialog(dialog, [&](FontDialogWindow &window) {
            selectFace(window, kDejaVu);
            selectFace(window, kMincho);
            // Makes sure the list really moved away from the opened charset. Otherwise the
            // comparison at the end would pass even if the dialog simply returned what the list
            // shows.
            QVERIFY(child<QComboBox>(window, "scriptBox")->currentData().toInt() != DEFAULT_CHARSET);
            pressOk(window);
        }));
        compareFonts(dialog.Font, opened);
    }

    // The colour list shows names a person reads: every colour that has an identifier
    // has a Japanese name of its own, and no identifier shows.
    void everyColourHasAJapaneseName()
    {
        QSet<QString> seen;
        for (const NamedColor &named : colorNames()) {
            const std::optional<QString> label = colorLabel(named.value);
            QVERIFY2(label && !label->isEmpty(), named.name);
            // Identifiers are written in Latin letters, so a label that contains one has fallen
            // back to its identifier or was left untranslated.
            QVERIFY2(!label->contains(QRegularExpression(QStringLiteral("[A-Za-z]"))),
                     qPrintable(*label));
            QVERIFY2(!seen.contains(*label), qPrintable(*label));
            seen.insert(*label);
        }
        // The count catches a colour that was dropped from the table, which the loop alone would
        // not notice. It has to be changed when a named colour is added.
        QCOMPARE(seen.size(), 52);
        QVERIFY(!colorLabel(0x00563412));
    }

    void colourListShowsNoIdentifier_data()
    {
        QTest::addColumn<TColor>("color");
        QTest::addColumn<QString>("shown");
        QTest::newRow("the designed window text colour") << clWindowText << QStringLiteral("ウィンドウの文字");
        QTest::newRow("a basic colour") << clRed << QStringLiteral("赤");
        QTest::newRow("another named colour") << TColor(0x00C0DCC0) << QStringLiteral("マネーグリーン");
        QTest::newRow("no colour") << clNone << QStringLiteral("なし");
        // A TColor holds red in its lowest byte, so 0x00563412 is red 12, green 34, blue 56 and
        // reads as #123456. A display that skipped the swap would show #563412.
        QTest::newRow("a mixed colour") << TColor(0x00563412) << QStringLiteral("カスタム (#123456)");
    }
    void colourListShowsNoIdentifier()
    {
        QFETCH(TColor, color);
        QFETCH(QString, shown);
        // The window is built directly and never shown, since only the contents of its list are
        // read.
        FontDialogWindow window(font(kIpaGothic, -16, SHIFTJIS_CHARSET, color));
        QComboBox *colors = child<QComboBox>(window, "colorBox");
        QCOMPARE(TColor(colors->currentData().toInt()), color);
        QCOMPARE(colors->currentText(), shown);
        // Checks the other entries too: a text that identToColor can turn back into a colour is an
        // identifier.
        for (int i = 0; i < colors->count(); ++i)
            QVERIFY2(!identToColor(colors->itemText(i)), qPrintable(colors->itemText(i)));
    }

    // A size of three digits shows whole in the size box, in the dialog's font: the digits
    // are looked for in the box as drawn, not only measured.
    void sizeBoxShowsThreeDigits_data()
    {
        QTest::addColumn<QFont>("dialogFont");
        QTest::newRow("the application's font") << QApplication::font();
        QTest::newRow("the window's Japanese font")
            << FontRecord::make(QStringLiteral("ＭＳ Ｐゴシック"), -12, SHIFTJIS_CHARSET, clWindowText).toQFont();
        QTest::newRow("a larger Japanese font")
            << FontRecord::make(QStringLiteral("MS UI Gothic"), -16, SHIFTJIS_CHARSET, clWindowText).toQFont();
    }
    void sizeBoxShowsThreeDigits()
    {
        QFETCH(QFont, dialogFont);
        // 200 * 96 / 72 is 266.67, so the height is -267. The dialog has to turn that back into
        // 200, from 267 * 72 / 96 = 200.25, for the text check below to hold.
        FontDialogWindow window(font(kIpaGothic, -MulDiv(200, 96, 72), SHIFTJIS_CHARSET, clBlack));
        // The font is set before the window is shown, so the size box has to be laid out for it
        // and not for the font it was created with.
        window.setFont(dialogFont);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QLineEdit *edit = child<QComboBox>(window, "sizeBox")->lineEdit();
        QCOMPARE(edit->text(), QStringLiteral("200"));
        const QImage shown = edit->grab().toImage();
        const auto [first, last] = inkColumns(shown);
        // At least one column without ink must remain on both sides, since digits that touch the
        // edge may be cut. An empty picture gives -1 and fails here too.
        QVERIFY2(first > 0 && last < shown.width() - 1,
                 qPrintable(QStringLiteral("ink from %1 to %2 in %3 pixels").arg(first).arg(last).arg(shown.width())));
        // Clear edges do not prove that the text is whole, as it could have scrolled by a full
        // digit. Equal ink width with a free drawing in the same font does.
        QCOMPARE(last - first + 1, inkWidth(QStringLiteral("200"), edit->font()));
    }

    void plainFamilyName_data()
    {
        QTest::addColumn<QString>("listed");
        QTest::addColumn<QString>("plain");
        // A foundry is dropped only if it is in the last brackets, ends the name and follows a
        // space with a name before it. The remaining rows cover the cases on either side of that
        // rule, including a vendor code padded with a space.
        QTest::newRow("foundry dropped") << "P052 [urw]" << "P052";
        QTest::newRow("a foundry of capitals") << "P052 [UKWN]" << "P052";
        QTest::newRow("a foundry ending in a space") << "IPAGothic [IPA ]" << "IPAGothic";
        QTest::newRow("a plain name") << "DejaVu Sans" << "DejaVu Sans";
        QTest::newRow("Japanese") << "ＭＳ Ｐ明朝" << "ＭＳ Ｐ明朝";
        QTest::newRow("brackets inside the name stay") << "Foo [Bold] Sans" << "Foo [Bold] Sans";
        QTest::newRow("only the last bracket is the foundry")
            << "Foo [Bold] Sans [urw]" << "Foo [Bold] Sans";
        QTest::newRow("no space, no foundry") << "Name[x]" << "Name[x]";
        QTest::newRow("nothing before the bracket") << " [urw]" << " [urw]";
    }
    void plainFamilyName()
    {
        QFETCH(QString, listed);
        QFETCH(QString, plain);
        // The leading :: is needed because this slot has the same name and would hide the function
        // under test.
        QCOMPARE(::plainFamilyName(listed), plain);
        // The listed and plain spellings, and a repeated one, must fold into one entry.
        QCOMPARE(uniqueFamilies({listed, plain, listed}), QStringList{plain});
    }

    // Installed twice, from two foundries, IPAGothic is listed by Qt as "IPAGothic [IPA ]"
    // and "IPAGothic [ZRBL]"; the face list holds it once, as "IPAGothic".
    void familyOfTwoFoundriesListedOnce_data()
    {
        QTest::addColumn<QString>("opened");
        QTest::newRow("chosen from another face") << kDejaVu;
        QTest::newRow("opened on a name with its foundry") << QStringLiteral("IPAGothic [ZRBL]");
    }
    void familyOfTwoFoundriesListedOnce()
    {
        QFETCH(QString, opened);
        const QString file = QStandardPaths::locate(QStandardPaths::GenericDataLocation,
                                                    QStringLiteral("fonts/opentype/ipafont-gothic/ipag.ttf"));
        QVERIFY2(!file.isEmpty(), "ipag.ttf of fonts-ipafont-gothic is not installed");
        const int id = QFontDatabase::addApplicationFontFromData(fromAnotherFoundry(file, "ZRBL"));
        // An id of -1 means that the font was not loaded, which is also the outcome when
        // fromAnotherFoundry returned nothing.
        QVERIFY(id >= 0);
        // Takes the second font out again even when a check below returns early. If it stayed,
        // IPAGothic would keep its foundry suffix in Qt's list and later tests would run on
        // changed families.
        const auto removeFont = qScopeGuard([id] { QFontDatabase::removeApplicationFont(id); });
        // Confirms the premise: if Qt did not list the family with its foundry, the checks below
        // would pass without testing anything.
        QVERIFY(QFontDatabase::families().contains(QStringLiteral("IPAGothic [ZRBL]")));

        TFontDialog dialog;
        dialog.Font = font(opened, -16, SHIFTJIS_CHARSET, clBlack);
        QVERIFY(runDialog(dialog, [&](FontDialogWindow &window) {
            QListWidget *faces = child<QListWidget>(window, "faceList");
            QCOMPARE(faces->findItems(QStringLiteral("IPAGothic"), Qt::MatchStartsWith).size(), 1);
            QCOMPARE(faces->findItems(QStringLiteral(" ["), Qt::MatchContains).size(), 0);
            selectFace(window, kIpaGothic);
            // Both foundries supply the same scripts, so merging the families must not offer a
            // charset twice.
            QCOMPARE(offeredCharsets(window).count(SHIFTJIS_CHARSET), 1);
            pressOk(window);
        }));
        QCOMPARE(dialog.Font.name, kIpaGothic);
        QCOMPARE(dialog.Font.charset, SHIFTJIS_CHARSET);
    }

    void customColor_data()
    {
        QTest::addColumn<bool>("accept");
        QTest::addColumn<TColor>("color");
        QTest::newRow("chosen") << true << TColor(0x00563412);
        QTest::newRow("colour dialog cancelled") << false << clWindowText;
    }
    void customColor()
    {
        QFETCH(bool, accept);
        QFETCH(TColor, color);
        TFontDialog dialog;
        dialog.Font = font(kIpaGothic, -16, SHIFTJIS_CHARSET, clWindowText);
        QVERIFY(runDialog(dialog, [&](FontDialogWindow &window) {
            // Answers the colour dialog once; a second one would be a fault, not a hang.
            int asked = 0;
            QTimer answer;
            // The colour dialog blocks the key click below in its own event loop, so it is
            // answered from a timer that keeps firing inside that loop. Until the picker is up,
            // the active modal widget is the font dialog, the cast gives null and the tick is
            // skipped.
            QObject::connect(&answer, &QTimer::timeout, [&] {
                auto *picker = qobject_cast<QColorDialog *>(QApplication::activeModalWidget());
                if (!picker)
                    return;
                if (++asked > 1) {
                    QTest::qFail("the colour dialog opened twice", __FILE__, __LINE__);
                    picker->reject();
                    return;
                }
                // Red 0x12, green 0x34 and blue 0x56 make the TColor 0x00563412 expected in the
                // accepted row. The same colour is set before a rejection, so the cancelled row
                // proves that it is discarded.
                picker->setCurrentColor(QColor(0x12, 0x34, 0x56));
                accept ? picker->accept() : picker->reject();
            });
            answer.start(10);
            QComboBox *colors = child<QComboBox>(window, "colorBox");
            QTest::keyClick(colors, Qt::Key_End); // the last entry asks for any colour
            // The key click returns only after the picker has closed, so by now it has been
            // answered once.
            QCOMPARE(asked, 1);
            // After a cancelled picker the list must be back on the opened colour and not stay on
            // the entry that asks for one.
            QCOMPARE(TColor(colors->currentData().toInt()), color);
            pressOk(window);
        }));
        QCOMPARE(dialog.Font.color, color);
    }
};

// Supplies a main that creates the application and runs the class. The .moc file included below is
// needed because a class with Q_OBJECT is defined in this source file and not in a header.
QTEST_MAIN(TestFontDialog)
#include "test_fontdialog.moc"
