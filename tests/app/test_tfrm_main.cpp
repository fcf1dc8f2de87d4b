#include "app/actionlist.h"
#include "app/tfrm_main.h"
#include "persist/formats/textboxentry.h"
#include "persist/statefolder.h"
#include "platform/errorbox.h"
#include "platform/exception.h"
#include "platform/textlines.h"
#include "measure/tntlabel.h"
#include "textbox/tntmemo.h"
#include "tests/support/stubopener.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFontDatabase>
#include <QDialog>
#include <QPainter>
#include <QRawFont>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

namespace {
// The window's parts, found by their object names.
TTntMemo *memText(const Tfrm_Main &w)
{
    return w.findChild<TTntMemo *>(QStringLiteral("mem_Text"));
}

TAction *action(const Tfrm_Main &w, const char *name)
{
    return w.findChild<TAction *>(QLatin1String(name));
}

// State steps that record their order, set the text box's text and fail on request.
struct Recorder
{
    QStringList calls;
    QString storedText;
    QString failIn;

    StateSteps steps()
    {
        const auto step = [this](const QString &name, std::function<void(TTntMemo &)> body = {}) {
            return [this, name, body](QWidget &, TTntMemo &box) {
                calls.append(name);
                if (body)
                    body(box);
                if (failIn == name)
                    throw Exception(name + QStringLiteral(" failed"));
            };
        };
        return {step("readPlacement"),
                step("readTextState", [this](TTntMemo &box) { box.setText(storedText); }),
                step("writePlacement"), step("writeTextState")};
    }
};

QByteArray contents(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(bytes), bytes.size());
}

// A text state file holding these lines.
QByteArray stateFile(const QStringList &lines)
{
    TextBoxProperties state = TextBoxProperties::designed();
    state.lines = lines;
    return writeTextBoxEntry(state);
}

QStringList linesOf(const QByteArray &file)
{
    TextBoxProperties state = TextBoxProperties::designed();
    QList<PendingReference> pending;
    try {
        readTextBoxEntry(file, state, pending);
    } catch (const Exception &e) {
        return {QStringLiteral("unreadable: ") + e.message()};
    }
    return state.lines;
}

// Both state files in a folder of the test's own, read and written where they lie.
struct StateFolder
{
    QTemporaryDir dir;
    QString ini = dir.filePath(QStringLiteral("zorbel.ini"));
    QString dfo = dir.filePath(QStringLiteral("zorbel.dfo"));
    StateSteps steps() const { return stateSteps({ini, ini}, {dfo, dfo}); }
};

QImage drawn(const QFont &font, const QString &text)
{
    QImage image(QFontMetrics(font).boundingRect(text).size() + QSize(8, 8), QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setFont(font);
    painter.drawText(image.rect(), Qt::AlignCenter, text);
    return image;
}
} // namespace

class TestTfrmMain : public QObject
{
    Q_OBJECT
private:
    QStringList errors;

private slots:
    void init()
    {
        errors.clear();
        setErrorBoxHandler([this](const QString &text) { errors.append(text); });
    }
    void cleanup() { setErrorBoxHandler({}); }

    void designedWindow()
    {
        Tfrm_Main w{StateSteps{}};
        QCOMPARE(frm_Main, &w);
        QCOMPARE(w.windowTitle(), QStringLiteral("Zorbel"));
        QCOMPARE(memText(w)->fontRecord().name, QStringLiteral("ＭＳ Ｐ明朝"));
        QCOMPARE(memText(w)->fontRecord().height, -80);
        QCOMPARE(memText(w)->fontRecord().charset, SHIFTJIS_CHARSET);
        QVERIFY(w.findChild<TTntLabel *>(QStringLiteral("TntLabel1"))->isHidden());
        QCOMPARE(w.focusWidget(), memText(w));
        QCOMPARE(w.sizePanelText(), QString()); // an empty text box is not fitted
        QVERIFY(errors.isEmpty());
    }

    // Building the window leaves the application's font as it was, and a change of the
    // desktop's theme brings the desktop's font, as it does in a program that never set one.
    void applicationFontStaysTheDesktops()
    {
        const QFont appFont = QGuiApplication::font();
        Tfrm_Main w{StateSteps{}};
        QVERIFY(QGuiApplication::font().isCopyOf(appFont));

        QGuiApplication::setFont(QFont(QStringLiteral("DejaVu Serif"), 31));
        QEvent themeChange(QEvent::ThemeChange);
        QCoreApplication::sendEvent(&w, &themeChange);
        QCOMPARE(QGuiApplication::font(), QFontDatabase::systemFont(QFontDatabase::GeneralFont));
    }

    // A designed face is asked for by its first installed stand-in, which spares Qt fontconfig
    // queries before the first frame: the window's font and the text box's must draw exactly
    // as Qt draws the designed face through all its stand-ins, glyphs they lack included.
    void fontsDrawAsTheDesignedFaces_data()
    {
        QTest::addColumn<bool>("textBox");
        QTest::addColumn<QString>("text");
        QTest::newRow("menu captions") << false << QStringLiteral("ファイル(F) 編集(E) フォント(O) ヘルプ(H)");
        QTest::newRow("size panel") << false << QStringLiteral("Size:200");
        QTest::newRow("hint") << false << QStringLiteral("選択範囲をクリップボードにコピー");
        QTest::newRow("window, fallback faces") << false << QStringLiteral("한국어 Ελληνικά ไทย 😀");
        QTest::newRow("text box") << true << QStringLiteral("日本語 AV To Zorbel");
        QTest::newRow("text box, fallback faces") << true << QStringLiteral("한국어 Ελληνικά ไทย 😀");
    }
    void fontsDrawAsTheDesignedFaces()
    {
        QFETCH(bool, textBox);
        QFETCH(QString, text);
        installFaceSubstitutions();
        Tfrm_Main w{StateSteps{}};
        w.show(); // the text box draws its font when shown
        const QFont font = textBox ? memText(w)->font() : w.font();
        QFont designed(textBox ? QStringLiteral("ＭＳ Ｐ明朝") : QStringLiteral("ＭＳ Ｐゴシック"));
        designed.setPixelSize(font.pixelSize());
        QVERIFY(font.families() != designed.families()); // the stand-ins are installed
        QCOMPARE(QFontInfo(font).family(), QFontInfo(designed).family());
        QCOMPARE(drawn(font, text), drawn(designed, text));
    }

    // What that rests on: the stand-ins left out add no character to the first.
    void laterStandInsAddNoCharacter_data()
    {
        QTest::addColumn<QString>("face");
        QTest::newRow("window") << QStringLiteral("ＭＳ Ｐゴシック");
        QTest::newRow("text box") << QStringLiteral("ＭＳ Ｐ明朝");
    }
    void laterStandInsAddNoCharacter()
    {
        QFETCH(QString, face);
        installFaceSubstitutions();
        const QStringList standIns = QFont::substitutes(face);
        QVERIFY(standIns.size() > 1);
        const auto rawFont = [](const QString &family) {
            const QRawFont raw = QRawFont::fromFont(QFont(family));
            return raw.familyName().compare(family, Qt::CaseInsensitive) == 0 ? raw : QRawFont();
        };
        const QRawFont first = rawFont(standIns.first());
        QVERIFY2(first.isValid(), qPrintable(standIns.first()));
        for (const QString &other : standIns.mid(1)) {
            const QRawFont raw = rawFont(other);
            if (!raw.isValid())
                continue; // not installed: it adds nothing either
            for (char32_t c = 0; c <= 0x10FFFF; ++c) {
                if (raw.supportsCharacter(c) && !first.supportsCharacter(c))
                    QFAIL(qPrintable(QStringLiteral("%1 draws U+%2, %3 does not")
                                         .arg(other).arg(uint(c), 4, 16, QChar(u'0')).arg(standIns.first())));
            }
        }
    }

    void createCutsFitsAndPutsCaretAtStart_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("fitted");
        QTest::newRow("several lines keep the first") << "first\nsecond\nthird" << "first" << true;
        QTest::newRow("one line unchanged") << "one line" << "one line" << true;
        QTest::newRow("a line break after the one line") << "one line\n" << "one line" << true;
        QTest::newRow("empty first line empties the text box") << "\nlater" << "" << false;
        QTest::newRow("empty stays empty") << "" << "" << false;
    }
    void createCutsFitsAndPutsCaretAtStart()
    {
        QFETCH(QString, stored);
        QFETCH(QString, text);
        QFETCH(bool, fitted);
        Recorder r;
        r.storedText = stored;
        Tfrm_Main w(r.steps());
        QCOMPARE(r.calls, (QStringList{"readPlacement", "readTextState"}));
        QCOMPARE(memText(w)->text(), text);
        QCOMPARE(w.sizePanelText().startsWith(QStringLiteral("Size:")), fitted);
        QCOMPARE(memText(w)->textCursor().position(), 0);
        QVERIFY(!memText(w)->textCursor().hasSelection());
        QVERIFY(!w.appDir().isEmpty() && w.appDir().endsWith(u'/'));
        QVERIFY(errors.isEmpty());
    }

    // The text box is double-buffered: what the screen shows of it is the text box's whole
    // drawing, composed off screen, the fitted line included.
    void screenShowsTheWholeBox()
    {
        Recorder r;
        r.storedText = QStringLiteral("Wjgpq");
        Tfrm_Main w(r.steps());
        memText(w)->setCursorWidth(0); // the blinking caret is not the text box's drawing
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QApplication::processEvents();
        TTntMemo *box = memText(w);
        const QImage drawing = box->grab().toImage().convertToFormat(QImage::Format_RGB32);
        const QPoint at = box->mapTo(&w, QPoint(0, 0));
        const QImage shown = w.screen()
                                 ->grabWindow(w.winId(), at.x(), at.y(), box->width(), box->height())
                                 .toImage()
                                 .convertToFormat(QImage::Format_RGB32);
        QCOMPARE(shown.size(), drawing.size());
        QVERIFY2(shown == drawing, "the screen shows other pixels than the text box draws");
        int ink = 0;
        for (int y = 0; y < shown.height(); ++y)
            for (int x = 0; x < shown.width(); ++x)
                ink += qGray(shown.pixel(x, y)) < 128;
        QVERIFY2(ink > 100, "the fitted line is not on the screen");
    }

    void failingStepSkipsTheRest_data()
    {
        QTest::addColumn<QString>("failIn");
        QTest::addColumn<QStringList>("calls");
        QTest::newRow("placement") << "readPlacement" << QStringList{"readPlacement"};
        QTest::newRow("text state")
            << "readTextState" << QStringList{"readPlacement", "readTextState"};
    }
    void failingStepSkipsTheRest()
    {
        QFETCH(QString, failIn);
        QFETCH(QStringList, calls);
        Recorder r;
        r.storedText = QStringLiteral("a\nb");
        r.failIn = failIn;
        Tfrm_Main w(r.steps());
        QCOMPARE(r.calls, calls);
        QCOMPARE(errors, QStringList{failIn + QStringLiteral(" failed.")});
        // The later steps did not run: nothing cut, nothing fitted; the window opens all the same.
        if (failIn == QLatin1String("readTextState"))
            QCOMPARE(memText(w)->text(), QStringLiteral("a\nb"));
        QCOMPARE(w.sizePanelText(), QString());
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
    }

    void tooLongFirstLineIsNeitherCutNorFitted()
    {
        Recorder r;
        r.storedText = QString(kMaxLineLength + 1, u'x') + QStringLiteral("\nsecond");
        Tfrm_Main w(r.steps());
        QCOMPARE(errors, QStringList{QStringLiteral("行が長すぎます.")});
        QCOMPARE(memText(w)->lines().size(), 2);
        QCOMPARE(w.sizePanelText(), QString());
    }

    void lineOfExactlyTheLimitIsRead()
    {
        Recorder r;
        r.storedText = QString(kMaxLineLength, u'x') + QStringLiteral("\nsecond");
        Tfrm_Main w(r.steps());
        QVERIFY(errors.isEmpty());
        QCOMPARE(memText(w)->lines().size(), 1);
    }

    // The search and the fitting take the line the text box holds: a no-break space and
    // U+2028 are searched as themselves, and U+2028 is measured as the text box draws it, as
    // nothing, like a plain U+FFFC, not as the end of the line.
    void searchAndFitTakeTheLineAsHeld()
    {
        StubOpener stub;
        Tfrm_Main w{StateSteps{}};
        w.resize(400, 200);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        memText(w)->setText(QStringLiteral("日本\u00A0語の文\u2028日本語の文"));
        QVERIFY(action(w, "act_Google")->execute());
        QTRY_COMPARE(stub.calls().size(), 1);
        QVERIFY2(stub.calls()[0].value(0).endsWith(
                     QStringLiteral("%E6%97%A5%E6%9C%AC%C2%A0%E8%AA%9E%E3%81%AE%E6%96%87%E2%80%A8"
                                    "%E6%97%A5%E6%9C%AC%E8%AA%9E%E3%81%AE%E6%96%87")),
                 qPrintable(stub.calls()[0].value(0)));

        QVERIFY(action(w, "act_MaxFont")->execute());
        const QString separated = w.sizePanelText();
        memText(w)->setText(QStringLiteral("日本\u00A0語の文\uFFFC日本語の文"));
        QVERIFY(action(w, "act_MaxFont")->execute());
        QCOMPARE(separated, w.sizePanelText());
        memText(w)->setText(QStringLiteral("日本\u00A0語の文"));
        QVERIFY(action(w, "act_MaxFont")->execute());
        QVERIFY2(w.sizePanelText() != separated, "the half line fits at the same size as the whole");
    }

    void closeSavesBothInOrder()
    {
        Recorder r;
        Tfrm_Main w(r.steps());
        w.show();
        r.calls.clear();
        QVERIFY(w.close());
        QCOMPARE(r.calls, (QStringList{"writePlacement", "writeTextState"}));
    }

    void failedSaveKeepsWindowOpenAndRetries()
    {
        Recorder r;
        Tfrm_Main w(r.steps());
        w.show();
        r.calls.clear();
        r.failIn = QStringLiteral("writePlacement");
        QVERIFY(!w.close());
        QVERIFY(w.isVisible());
        QCOMPARE(r.calls, QStringList{"writePlacement"}); // the text state is not written either
        QCOMPARE(errors, QStringList{"writePlacement failed."});

        r.failIn.clear();
        r.calls.clear();
        QVERIFY(w.close());
        QCOMPARE(r.calls, (QStringList{"writePlacement", "writeTextState"}));
    }

    // A text state file that fails to read is kept, byte for byte, beside the file the close
    // saves: the error box, the text read before the failure and the save stay as they are.
    // One copy: it replaces the copy an earlier failure left, and a later save in the same
    // run keeps it.
    void damagedTextStateIsKept_data()
    {
        QTest::addColumn<QByteArray>("damaged");
        QTest::addColumn<QString>("error");
        QTest::addColumn<QString>("saved"); // the text the close saves

        const QByteArray whole = stateFile({"first", "second line"});
        QTest::newRow("cut short")
            << whole.left(whole.indexOf("second") + 3)
            << "mem_Text.Lines.Strings の読み込み中のエラー : ストリームからの読み込みエラー."
            << "first";
        QByteArray unknown = whole;
        unknown.replace("ParentFont", "ParentFond");
        QTest::newRow("unknown property")
            << unknown << "mem_Text.ParentFond の読み込み中のエラー : プロパティ ParentFond は存在しません."
            << "first\nsecond line";
        QTest::newRow("not a stream") << QByteArray("PK\x03\x04 zip") << "不正なイメージ リスト." << "";
    }
    void damagedTextStateIsKept()
    {
        QFETCH(QByteArray, damaged);
        QFETCH(QString, error);
        QFETCH(QString, saved);

        StateFolder folder;
        const QString kept = folder.dfo + QStringLiteral(".unreadable");
        writeFile(folder.dfo, damaged);
        writeFile(kept, "left by an earlier failure");
        const StateSteps steps = folder.steps();
        Tfrm_Main w(steps);
        QCOMPARE(errors, QStringList{error});
        QCOMPARE(memText(w)->text(), saved); // neither cut nor fitted
        QCOMPARE(contents(folder.dfo), damaged); // nothing moves before the save

        w.show();
        QVERIFY(w.close());
        QCOMPARE(contents(kept), damaged);
        const QStringList savedLines = saved.isEmpty() ? QStringList{} : saved.split(u'\n');
        QCOMPARE(linesOf(contents(folder.dfo)), savedLines);

        // A later save in the same run replaces its own file and leaves the copy.
        memText(w)->setText(QStringLiteral("later"));
        steps.writeTextState(w, *memText(w));
        QCOMPARE(linesOf(contents(folder.dfo)), QStringList{"later"});
        QCOMPARE(contents(kept), damaged);
        QCOMPARE(errors.size(), 1);
    }

    // A placement file that cannot be read (here a directory) fails start-up before the text
    // state is read: both are kept aside whole, so the close neither fails for ever on the
    // directory nor writes the empty text box over the text that was never read.
    void unreadablePlacementKeepsBothFiles()
    {
        StateFolder folder;
        QVERIFY(QDir().mkpath(folder.ini));
        writeFile(folder.ini + QStringLiteral("/note.txt"), "inside");
        const QByteArray text = stateFile({"never read"});
        writeFile(folder.dfo, text);

        Tfrm_Main w(folder.steps());
        QCOMPARE(errors.size(), 1);
        QVERIFY2(errors[0].startsWith(u'"' + folder.ini + QStringLiteral("\". "))
                     && errors[0].endsWith(QStringLiteral("は開けません.")),
                 qPrintable(errors[0]));
        QCOMPARE(memText(w)->text(), QString());

        w.show();
        QVERIFY(w.close());
        QCOMPARE(errors.size(), 1);
        QCOMPARE(contents(folder.ini + QStringLiteral(".unreadable/note.txt")), QByteArray("inside"));
        QVERIFY(contents(folder.ini).startsWith("[Form]\r\n"));
        QCOMPARE(contents(folder.dfo + QStringLiteral(".unreadable")), text);
        QCOMPARE(linesOf(contents(folder.dfo)), QStringList{});
    }

    // Files read whole are replaced by the close, and nothing is kept.
    void filesReadWholeAreReplaced()
    {
        StateFolder folder;
        writeFile(folder.ini, "[Form]\r\nLeft=30\r\n");
        writeFile(folder.dfo, stateFile({"fine"}));
        Tfrm_Main w(folder.steps());
        QVERIFY(errors.isEmpty());
        QCOMPARE(memText(w)->text(), QStringLiteral("fine"));
        memText(w)->setText(QStringLiteral("changed"));
        w.show();
        QVERIFY(w.close());
        QCOMPARE(linesOf(contents(folder.dfo)), QStringList{"changed"});
        QCOMPARE(QDir(folder.dir.path()).entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot),
                 (QStringList{"zorbel.dfo", "zorbel.ini"}));
    }

    // Ctrl+O opens the dialog on the text box's font; OK gives the text box the chosen font
    // without a refit or a new size in the panel; Cancel changes nothing.
    void fontDialogAcceptAndCancel_data()
    {
        QTest::addColumn<bool>("accept");
        QTest::newRow("OK") << true;
        QTest::newRow("Cancel") << false;
    }
    void fontDialogAcceptAndCancel()
    {
        QFETCH(bool, accept);
        Tfrm_Main w{StateSteps{}};
        w.show();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        memText(w)->setText(QStringLiteral("abc"));
        QTest::keyClick(memText(w), Qt::Key_Return);
        const QString panel = w.sizePanelText();
        const FontRecord before = memText(w)->fontRecord();

        QString openedOn;
        QTimer::singleShot(0, &w, [&] {
            auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget());
            QVERIFY(dialog);
            auto *size = dialog->findChild<QComboBox *>(QStringLiteral("sizeBox"));
            QVERIFY(size);
            openedOn = size->currentText();
            size->setEditText(QStringLiteral("20"));
            accept ? dialog->accept() : dialog->reject();
        });
        QTest::keyClick(memText(w), Qt::Key_O, Qt::ControlModifier);

        QCOMPARE(openedOn, QString::number(before.size()));
        FontRecord expected = before;
        if (accept)
            expected.setSize(20);
        QVERIFY(memText(w)->fontRecord().sameAs(expected));
        QCOMPARE(w.sizePanelText(), panel);
        QVERIFY(w.fontDialogFont().name == before.name);
    }
};

QTEST_MAIN(TestTfrmMain)
#include "test_tfrm_main.moc"
