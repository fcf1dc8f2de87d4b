#include "measure/screenrendersettings.h"

#include <QTest>

// Packs fontconfig's answer as RenderSettings::at does: hint style, antialias and rgba, each
// all ones where fontconfig leaves it out.
quint32 packed(int hintStyle, int antialias, int rgba)
{
    return quint32(hintStyle) << 2 | quint32(antialias) << 7 | quint32(rgba) << 9;
}

class TestScreenRenderSettings : public QObject
{
    Q_OBJECT
private slots:
    // Read as Qt's xcb screen reads the root window's resources: a key with its tab, the
    // value whole; words Qt does not know leave the setting unset.
    void parsesTheResourcesAsQtDoes_data()
    {
        QTest::addColumn<QByteArray>("resources");
        QTest::addColumn<int>("hintStyle");
        QTest::addColumn<int>("antialias");
        QTest::addColumn<int>("rgba");
        QTest::newRow("none") << QByteArray() << -1 << -1 << -1;
        QTest::newRow("a desktop's usual three")
            << QByteArray("Xft.dpi:\t96\nXft.antialias:\t1\nXft.hintstyle:\thintslight\nXft.rgba:\trgb\n") << 1 << 1 << 1;
        QTest::newRow("monochrome, full hinting, bgr")
            << QByteArray("Xft.hintstyle:\thintfull\nXft.antialias:\t0\nXft.rgba:\tbgr") << 3 << 0 << 2;
        QTest::newRow("a space instead of the tab is not read")
            << QByteArray("Xft.hintstyle: hintfull\nXft.antialias: 0") << -1 << -1 << -1;
        QTest::newRow("unknown words") << QByteArray("Xft.hintstyle:\thintsome\nXft.antialias:\tyes\nXft.rgba:\tcmy")
                                       << -1 << -1 << -1;
        QTest::newRow("the last line of a key holds") << QByteArray("Xft.hintstyle:\thintnone\nXft.hintstyle:\thintmedium")
                                                      << 2 << -1 << -1;
    }
    void parsesTheResourcesAsQtDoes()
    {
        QFETCH(QByteArray, resources);
        const ScreenRenderSettings s = ScreenRenderSettings::parse(resources);
        QTEST(s.hintStyle, "hintStyle");
        QTEST(s.antialias, "antialias");
        QTEST(s.rgba, "rgba");
    }

    // Where the screen and fontconfig differ, Qt's choice depends on the desktop; where the
    // screen says nothing, or fontconfig leaves the value to the screen, they agree.
    void agreesWhereTheDrawingCannotDiffer_data()
    {
        QTest::addColumn<QByteArray>("resources");
        QTest::addColumn<quint32>("settings");
        QTest::addColumn<bool>("agrees");
        const quint32 slightAntialiasedRgb = packed(1, 1, 1);
        QTest::newRow("the screen says nothing") << QByteArray() << packed(3, 0, 5) << true;
        QTest::newRow("both slight, antialiased, rgb")
            << QByteArray("Xft.hintstyle:\thintslight\nXft.antialias:\t1\nXft.rgba:\trgb") << slightAntialiasedRgb << true;
        QTest::newRow("full hinting on the screen, slight in fontconfig")
            << QByteArray("Xft.hintstyle:\thintfull") << slightAntialiasedRgb << false;
        QTest::newRow("the screen monochrome") << QByteArray("Xft.antialias:\t0") << slightAntialiasedRgb << false;
        QTest::newRow("the screen monochrome, fontconfig too") << QByteArray("Xft.antialias:\t0") << packed(1, 0, 1) << true;
        QTest::newRow("antialiasing left out by fontconfig is on") << QByteArray("Xft.antialias:\t1") << packed(1, 3, 1) << true;
        QTest::newRow("hint style left out by fontconfig") << QByteArray("Xft.hintstyle:\thintfull") << packed(7, 1, 1) << true;
        QTest::newRow("fontconfig's unknown rgba is none") << QByteArray("Xft.rgba:\tnone") << packed(1, 1, 0) << true;
        QTest::newRow("fontconfig's rgba none is none") << QByteArray("Xft.rgba:\tnone") << packed(1, 1, 5) << true;
        QTest::newRow("bgr on the screen, rgb in fontconfig") << QByteArray("Xft.rgba:\tbgr") << slightAntialiasedRgb << false;
    }
    void agreesWhereTheDrawingCannotDiffer()
    {
        QFETCH(QByteArray, resources);
        QFETCH(quint32, settings);
        QTEST(ScreenRenderSettings::parse(resources).agreesWith(settings), "agrees");
    }
};

QTEST_APPLESS_MAIN(TestScreenRenderSettings)
#include "test_screenrendersettings.moc"
