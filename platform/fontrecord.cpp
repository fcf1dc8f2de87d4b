#include "platform/fontrecord.h"

#include "platform/muldiv.h"

#include <QFontDatabase>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QScreen>
#include <algorithm>
#include <cmath>

int screenPixelsPerInch()
{
    const QScreen *screen = QGuiApplication::primaryScreen();
    return screen ? qRound(screen->logicalDotsPerInchY()) : 96;
}

FontRecord FontRecord::make(const QString &name, int height, int charset, TColor color)
{
    FontRecord f;
    f.name = name;
    f.height = height;
    f.charset = charset;
    f.color = color;
    f.pixelsPerInch = screenPixelsPerInch();
    return f;
}

int FontRecord::size() const
{
    return -MulDiv(height, 72, pixelsPerInch);
}

void FontRecord::setSize(int points)
{
    height = -MulDiv(points, pixelsPerInch, 72);
}

void FontRecord::assign(const FontRecord &other)
{
    name = other.name;
    height = other.height;
    pitch = other.pitch;
    style = other.style;
    charset = other.charset;
    color = other.color;
}

bool FontRecord::sameAs(const FontRecord &o) const
{
    return name == o.name && height == o.height && pitch == o.pitch && style == o.style
        && charset == o.charset && color == o.color;
}

// A stored face name as the font system should be asked for it: a Windows face name by its
// first installed stand-in. Asked for a name no installed font carries, Qt has fontconfig
// list fallback fonts at once, for every script, with each new size; for an installed
// family it asks only when a glyph is missing. The same face draws either way, and missing
// glyphs come from the same faces: the other stand-ins add no character (the IPA fonts share
// one character set).
QString drawnFamily(const QString &name)
{
    const QStringList standIns = QFont::substitutes(name);
    if (standIns.isEmpty())
        return name;
    const QStringList installed = QFontDatabase::families(); // hasFamily would ask fontconfig
    for (const QString &standIn : standIns) {
        // Substitutes come lower-cased; the installed family gives the name as it is spelt.
        const auto found = std::find_if(installed.cbegin(), installed.cend(), [&](const QString &f) {
            return f.compare(standIn, Qt::CaseInsensitive) == 0;
        });
        if (found != installed.cend())
            return *found;
    }
    return name;
}

QFont FontRecord::toQFont() const
{
    QFont f(drawnFamily(name));
    f.setBold(style & fsBold);
    f.setItalic(style & fsItalic);
    f.setUnderline(style & fsUnderline);
    f.setStrikeOut(style & fsStrikeOut);
    if (pitch == FontPitch::Fixed)
        f.setFixedPitch(true);
    if (height < 0) {
        f.setPixelSize(-height);
    } else if (height > 0) {
        // A cell height: find the em size whose ascent plus descent makes it.
        f.setPixelSize(height);
        const qreal cell = QFontMetricsF(f).height();
        if (cell > 0)
            f.setPixelSize(qMax(1, int(std::lround(height * height / cell))));
    } else {
        f.setPointSizeF(QGuiApplication::font().pointSizeF());
    }
    return f;
}

void installFaceSubstitutions()
{
    const QStringList mincho{QStringLiteral("IPAPMincho"), QStringLiteral("IPAMincho")};
    const QStringList gothic{QStringLiteral("IPAPGothic"), QStringLiteral("IPAGothic")};
    const QStringList fixedMincho{QStringLiteral("IPAMincho")};
    const QStringList fixedGothic{QStringLiteral("IPAGothic")};
    QFont::insertSubstitutions(QStringLiteral("ＭＳ Ｐ明朝"), mincho);
    QFont::insertSubstitutions(QStringLiteral("ＭＳ Ｐゴシック"), gothic);
    QFont::insertSubstitutions(QStringLiteral("MS UI Gothic"), gothic);
    QFont::insertSubstitutions(QStringLiteral("ＭＳ 明朝"), fixedMincho);
    QFont::insertSubstitutions(QStringLiteral("ＭＳ ゴシック"), fixedGothic);
    QFont::insertSubstitutions(QStringLiteral("MS PMincho"), mincho);
    QFont::insertSubstitutions(QStringLiteral("MS PGothic"), gothic);
}
