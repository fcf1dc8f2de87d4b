#include "persist/formats/componentstream.h"
#include "persist/textstate.h"
#include "platform/exception.h"
#include "textbox/tntmemo.h"

#include <QFile>
#include <QFileInfo>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QtTest>

#include "tests/support/characterrows.h"
#include "tests/support/streambytes.h"

#include <csignal>
#include <sys/resource.h>

class TestTextState : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void missingFileDoesNothing();
    void writesAndReadsTheExample();
    void linesOfTheText_data();
    void linesOfTheText();
    void everyCharacterComesBack_data();
    void everyCharacterComesBack();
    void chosenFaceComesBack_data();
    void chosenFaceComesBack();
    void failurePartWayKeepsWhatWasRead_data();
    void failurePartWayKeepsWhatWasRead();
    void unopenableFile();
    void failedSaveKeepsTheOldFile_data();
    void failedSaveKeepsTheOldFile();
    void boundsWithinTheClientArea();
    void valuesTheBoxIgnoresTravelBack();
    void parentFontTakesTheWindowsFont();
    void findsTopLevelComponents_data();
    void findsTopLevelComponents();

private:
    QString filePath() const { return m_dir->filePath(QStringLiteral("zorbel.dfo")); }
    void writeFile(const QByteArray &bytes) const;
    QByteArray fileBytes() const;

    std::unique_ptr<QTemporaryDir> m_dir;
};

namespace {
const FontRecord kWindowFont =
    FontRecord::make(QStringLiteral("ＭＳ Ｐゴシック"), -12, SHIFTJIS_CHARSET, clWindowText);

// A text box as the main window designs it.
std::unique_ptr<TTntMemo> designedMemo()
{
    auto memo = std::make_unique<TTntMemo>();
    memo->setObjectName(QStringLiteral("mem_Text"));
    memo->setGeometry(0, 0, 335, 129);
    memo->setFontRecord(
        FontRecord::make(QStringLiteral("ＭＳ Ｐ明朝"), -80, SHIFTJIS_CHARSET, clWindowText));
    return memo;
}

// Lets no file of this process grow past `bytes` while it lives: a full disk.
class FileSizeLimit
{
public:
    explicit FileSizeLimit(rlim_t bytes)
    {
        getrlimit(RLIMIT_FSIZE, &m_saved);
        m_oldHandler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit = m_saved;
        limit.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit()
    {
        setrlimit(RLIMIT_FSIZE, &m_saved);
        std::signal(SIGXFSZ, m_oldHandler);
    }

private:
    rlimit m_saved{};
    void (*m_oldHandler)(int) = nullptr;
};
} // namespace

void TestTextState::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
}

void TestTextState::writeFile(const QByteArray &bytes) const
{
    QFile file(filePath());
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(bytes), bytes.size());
}

QByteArray TestTextState::fileBytes() const
{
    QFile file(filePath());
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void TestTextState::missingFileDoesNothing()
{
    auto memo = designedMemo();
    memo->setText(QStringLiteral("typed"));
    TextState state(kWindowFont);
    bool asked = false;
    QCOMPARE(messageOf([&] {
                 state.read(*memo, filePath(), [&](const QString &, const QString &) {
                     asked = true;
                     return ComponentLookup{};
                 });
             }),
             QString());
    QCOMPARE(memo->text(), QStringLiteral("typed"));
    QCOMPARE(memo->fontRecord().height, -80);
    QVERIFY(!asked);
    QVERIFY(!QFileInfo::exists(filePath()));
}

void TestTextState::writesAndReadsTheExample()
{
    auto memo = designedMemo();
    FontRecord font = memo->fontRecord();
    font.height = -133;
    memo->setFontRecord(font);
    memo->setText(QStringLiteral("abc"));
    TextState(kWindowFont).write(*memo, filePath());
    QCOMPARE(fileBytes().toHex(' '), example().toHex(' '));

    auto fresh = designedMemo();
    QStringList asked;
    QCOMPARE(messageOf([&] {
                 TextState(kWindowFont).read(*fresh, filePath(), [&](const QString &window, const QString &component) {
                     asked << window + u'.' + component;
                     return ComponentLookup{ComponentLookup::Found, window + u'.' + component};
                 });
             }),
             QString());
    QCOMPARE(fresh->text(), QStringLiteral("abc"));
    QVERIFY(fresh->fontRecord().sameAs(memo->fontRecord()));
    QCOMPARE(asked, QStringList{"frm_Main.PopupMenu1"});
    QCOMPARE(fresh->objectName(), QStringLiteral("mem_Text"));
}

void TestTextState::linesOfTheText_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QByteArray>("value"); // of Lines.Strings; empty: no entry

    QTest::newRow("empty text, no entry") << QString() << QByteArray();
    QTest::newRow("one line break, one empty line") << QStringLiteral("\n") << hex("01 1200000000 00");
    QTest::newRow("a last line break is not a line")
        << QStringLiteral("abc\n") << hex("01 0603") + "abc" + hex("00");
    QTest::newRow("a last empty line after a break")
        << QStringLiteral("abc\n\n") << hex("01 0603") + "abc" + hex("1200000000 00");
    QTest::newRow("several lines, as pasted")
        << QStringLiteral("一\r\nsecond\rthird")
        << hex("01 1201000000 004e 0606") + "second" + hex("0605") + "third" + hex("00");
}

void TestTextState::linesOfTheText()
{
    QFETCH(QString, text);
    QFETCH(QByteArray, value);

    auto memo = designedMemo();
    memo->setText(text);
    TextState(kWindowFont).write(*memo, filePath());
    const QByteArray bytes = fileBytes();
    if (value.isEmpty())
        QVERIFY(!bytes.contains("Lines.Strings"));
    else
        QVERIFY2(bytes.contains(ss("Lines.Strings") + value), bytes.toHex(' ').constData());

    auto fresh = designedMemo();
    QCOMPARE(messageOf([&] { TextState(kWindowFont).read(*fresh, filePath()); }), QString());
    QCOMPARE(fresh->lines(), memo->lines());
}

void TestTextState::everyCharacterComesBack_data()
{
    addCharacterRows();
}

void TestTextState::everyCharacterComesBack()
{
    QFETCH(QString, line);
    const QStringList lines{line, QStringLiteral("second")};
    auto memo = designedMemo();
    memo->setLines(lines);
    TextState(kWindowFont).write(*memo, filePath());
    const QByteArray written = fileBytes();

    auto fresh = designedMemo();
    TextState state(kWindowFont);
    QCOMPARE(messageOf([&] { state.read(*fresh, filePath()); }), QString());
    QCOMPARE(fresh->lines(), lines);
    state.write(*fresh, filePath());
    QCOMPARE(fileBytes().toHex(' '), written.toHex(' '));
}

void TestTextState::chosenFaceComesBack_data()
{
    QTest::addColumn<QString>("face");
    QTest::newRow("longer than 31 bytes") << QStringLiteral("Noto Sans CJK JP DemiLight Condensed");
    QTest::newRow("Japanese, 42 bytes in code page 932")
        << QStringLiteral("ＭＳ Ｐ明朝 とても長い書体の名前です");
    QTest::newRow("outside code page 932") << QStringLiteral("Noto Sans CJK 한국어");
    QTest::newRow("umlaut and emoji") << QStringLiteral("Zörbel ") + QString::fromUcs4(U"\U0001F600");
}

// The face is kept whole, so the text box shows after a restart the font that was chosen, and
// saving again gives the same file.
void TestTextState::chosenFaceComesBack()
{
    QFETCH(QString, face);
    auto memo = designedMemo();
    FontRecord font = memo->fontRecord();
    font.name = face;
    memo->setFontRecord(font);
    memo->setText(QStringLiteral("abc"));
    TextState(kWindowFont).write(*memo, filePath());
    const QByteArray written = fileBytes();

    auto fresh = designedMemo();
    TextState state(kWindowFont);
    QCOMPARE(messageOf([&] { state.read(*fresh, filePath()); }), QString());
    QCOMPARE(fresh->fontRecord().name, face);
    QCOMPARE(fresh->font().family(), memo->font().family());
    state.write(*fresh, filePath());
    QCOMPARE(fileBytes().toHex(' '), written.toHex(' '));
}

void TestTextState::failurePartWayKeepsWhatWasRead_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("text");

    auto memo = designedMemo();
    FontRecord font = memo->fontRecord();
    font.height = -133;
    memo->setFontRecord(font);
    memo->setText(QStringLiteral("one\ntwo\nthree"));
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("lines.dfo"));
    TextState(kWindowFont).write(*memo, path);
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray threeLines = file.readAll();

    QByteArray badLast = example();
    badLast.replace(ss("WordWrap") + hex("08"), ss("WordWrap") + hex("0601") + "x");

    QTest::newRow("cut inside Lines.Strings")
        << threeLines.left(threeLines.indexOf("three") + 2)
        << QStringLiteral("mem_Text.Lines.Strings の読み込み中のエラー : ストリームからの読み込みエラー")
        << QStringLiteral("one\ntwo");
    QTest::newRow("bad last property, after PopupMenu")
        << badLast << QStringLiteral("mem_Text.WordWrap の読み込み中のエラー : 不正なプロパティの値です")
        << QStringLiteral("abc");
}

// The bounds, the font and the lines read before the failure reach the text box; the waiting
// menu reference is dropped.
void TestTextState::failurePartWayKeepsWhatWasRead()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, message);
    QFETCH(QString, text);

    writeFile(bytes);
    auto memo = designedMemo();
    memo->setText(QStringLiteral("before"));
    TextState state(kWindowFont);
    bool asked = false;
    QCOMPARE(messageOf([&] {
                 state.read(*memo, filePath(), [&](const QString &, const QString &) {
                     asked = true;
                     return ComponentLookup{};
                 });
             }),
             message);
    QCOMPARE(memo->text(), text);
    QCOMPARE(memo->fontRecord().height, -133);
    QVERIFY(!asked);
}

void TestTextState::unopenableFile()
{
    QVERIFY(QDir(m_dir->path()).mkdir(QStringLiteral("zorbel.dfo")));
    auto memo = designedMemo();
    const QString message = messageOf([&] { TextState(kWindowFont).read(*memo, filePath()); });
    QVERIFY2(message.startsWith(u'"' + QFileInfo(filePath()).absoluteFilePath() + QStringLiteral("\". ")),
             qPrintable(message));
    QVERIFY2(message.endsWith(QStringLiteral("は開けません")), qPrintable(message));
}

void TestTextState::failedSaveKeepsTheOldFile_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("diskFull");
    QTest::addColumn<QString>("message");

    QTest::newRow("a line too long") << QString(65536, u'x') << false << QStringLiteral("行が長すぎます");
    QTest::newRow("the disk cannot take the data")
        << QString(60000, u'y') << true << QStringLiteral("ストリームへの書き込みエラー");
}

void TestTextState::failedSaveKeepsTheOldFile()
{
    QFETCH(QString, text);
    QFETCH(bool, diskFull);
    QFETCH(QString, message);

    writeFile(example());
    auto memo = designedMemo();
    memo->setText(text);
    TextState state(kWindowFont);
    {
        std::optional<FileSizeLimit> limit;
        if (diskFull)
            limit.emplace(4096);
        QCOMPARE(messageOf([&] { state.write(*memo, filePath()); }), message);
    }
    QCOMPARE(fileBytes().toHex(' '), example().toHex(' '));
    QCOMPARE(QDir(m_dir->path()).entryList(QDir::Files), QStringList{"zorbel.dfo"});
}

// The menu bar lies outside the client area, so the text box filling it stands at 0, 0.
void TestTextState::boundsWithinTheClientArea()
{
    QMainWindow window;
    window.menuBar()->addMenu(QStringLiteral("ファイル(&F)"));
    window.setStatusBar(new QStatusBar);
    auto memo = designedMemo();
    window.setCentralWidget(memo.get());
    window.resize(343, 202);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QVERIFY(memo->y() > 0);

    TextState(kWindowFont).write(*memo, filePath());
    const QByteArray bytes = fileBytes();
    QVERIFY2(bytes.contains(ss("Left") + hex("0200") + ss("Top") + hex("0200")), bytes.toHex(' ').constData());
    StreamWriter height;
    height.writeInteger(memo->height());
    QVERIFY(bytes.contains(ss("Height") + height.bytes()));
    memo.release(); // the window owns it now
}

// Properties the text box does not act on are kept, so a value a file set is written back.
void TestTextState::valuesTheBoxIgnoresTravelBack()
{
    const QByteArray extra = ss("Hint") + hex("0604") + "help" + ss("ReadOnly") + hex("09")
        + ss("Font.Pitch") + hex("0707") + "fpFixed";
    QByteArray bytes = example();
    bytes.insert(bytes.size() - 2, extra);
    writeFile(bytes);

    auto memo = designedMemo();
    TextState state(kWindowFont);
    QCOMPARE(messageOf([&] {
                 state.read(*memo, filePath(), [](const QString &, const QString &) { return ComponentLookup{}; });
             }),
             QString());
    QCOMPARE(memo->fontRecord().pitch, FontPitch::Fixed);
    state.write(*memo, filePath());

    const QByteArray written = fileBytes();
    QVERIFY(written.contains(ss("Hint") + hex("0604") + "help"));
    QVERIFY(written.contains(ss("ReadOnly") + hex("09")));
    QVERIFY(written.contains(ss("Font.Pitch") + hex("0707") + "fpFixed"));
    // The menu reference that no window answered for keeps its value.
    QVERIFY(written.contains(ss("PopupMenu") + hex("07") + ss("frm_Main.PopupMenu1")));
}

void TestTextState::parentFontTakesTheWindowsFont()
{
    writeFile(stream(entry("Font.Height", hex("02c0")) + entry("ParentFont", hex("09"))));
    auto memo = designedMemo();
    QCOMPARE(messageOf([&] { TextState(kWindowFont).read(*memo, filePath()); }), QString());
    QVERIFY(memo->fontRecord().sameAs(kWindowFont));
}

void TestTextState::findsTopLevelComponents_data()
{
    QTest::addColumn<QString>("window");
    QTest::addColumn<QString>("component");
    QTest::addColumn<int>("result");
    QTest::addColumn<QString>("name");

    QTest::newRow("any case, spelt as the window spells it")
        << "FRM_MAIN" << "popupmenu1" << int(ComponentLookup::Found) << "frm_Main.PopupMenu1";
    QTest::newRow("window without the component")
        << "frm_Main" << "PopupMenu2" << int(ComponentLookup::NoSuchComponent) << "";
    QTest::newRow("no component named") << "frm_Main" << "" << int(ComponentLookup::NoSuchComponent) << "";
    QTest::newRow("no such window") << "frm_Other" << "PopupMenu1" << int(ComponentLookup::NoSuchWindow) << "";
}

void TestTextState::findsTopLevelComponents()
{
    QFETCH(QString, window);
    QFETCH(QString, component);
    QFETCH(int, result);
    QFETCH(QString, name);

    QWidget main;
    main.setObjectName(QStringLiteral("frm_Main"));
    auto *menu = new QMenu(&main);
    menu->setObjectName(QStringLiteral("PopupMenu1"));

    const ComponentLookup found = TextState::findTopLevelComponent(window, component);
    QCOMPARE(int(found.result), result);
    QCOMPARE(found.name, name);
}

QTEST_MAIN(TestTextState)
#include "test_textstate.moc"
