#include "platform/qttranslation.h"

#include <QColorDialog>
#include <QDialogButtonBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

namespace {
QString cancelText()
{
    const QDialogButtonBox box(QDialogButtonBox::Cancel);
    return box.button(QDialogButtonBox::Cancel)->text();
}

QStringList contextMenuTexts()
{
    QLineEdit edit(QStringLiteral("x"));
    const std::unique_ptr<QMenu> menu(edit.createStandardContextMenu());
    QStringList texts;
    for (const QAction *action : menu->actions())
        if (!action->isSeparator())
            texts << action->text().section(u'\t', 0, 0); // the shortcut after the tab stays as it is
    return texts;
}

QStringList colorDialogLabels()
{
    const QColorDialog dialog;
    QStringList texts;
    for (const QLabel *label : dialog.findChildren<QLabel *>())
        texts << label->text();
    return texts;
}
} // namespace

// Qt's own words come in Japanese from Debian's catalogue, whatever the locale (the test
// runs in C.UTF-8); without a usable catalogue the program goes on in Qt's English, silently.
// The cases without a catalogue run first: once installed, a translator stays.
class TestQtTranslation : public QObject
{
    Q_OBJECT
private slots:
    void withoutCatalogueQtStaysEnglishQuietly_data()
    {
        QTest::addColumn<QByteArray>("content"); // empty: no file at all
        QTest::newRow("no file") << QByteArray();
        QTest::newRow("empty file") << QByteArray("");
        QTest::newRow("not a catalogue") << QByteArray("<TS version=\"2.1\" language=\"ja\"/>\n");
    }

    void withoutCatalogueQtStaysEnglishQuietly()
    {
        QFETCH(QByteArray, content);
        QTemporaryDir folder;
        QVERIFY(folder.isValid());
        if (!content.isNull()) {
            QFile file(folder.filePath(QStringLiteral("qtbase_ja.qm")));
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(content);
        }
        const QString before = cancelText();
        QTest::failOnWarning(QRegularExpression(QStringLiteral(".*")));

        QVERIFY(!installQtTranslation(folder.path()));
        QCOMPARE(cancelText(), before);
        QVERIFY(cancelText().contains(QStringLiteral("Cancel")));
    }

    void qtWordsInJapanese()
    {
        QVERIFY(cancelText().contains(QStringLiteral("Cancel"))); // nothing installed before
        QVERIFY2(installQtTranslation(), "qtbase_ja.qm is missing: install qt6-translations-l10n");

        QCOMPARE(cancelText(), QStringLiteral("キャンセル"));
        const QStringList menu = contextMenuTexts();
        QVERIFY2(menu.contains(QStringLiteral("元に戻す(&U)")), qPrintable(menu.join(u'|')));
        QVERIFY2(menu.contains(QStringLiteral("貼り付け(&P)")), qPrintable(menu.join(u'|')));
        const QStringList labels = colorDialogLabels();
        QVERIFY2(labels.contains(QStringLiteral("基本カラー(&B)")), qPrintable(labels.join(u'|')));
        QVERIFY2(labels.contains(QStringLiteral("カスタムカラー(&C)")), qPrintable(labels.join(u'|')));
    }
};

QTEST_MAIN(TestQtTranslation)
#include "test_qttranslation.moc"
