/*
 * Works out which Windows character sets a font face can offer, and gives each its list name and
 * sample text. The writing systems Qt reports for the face are mapped to charset numbers, a Latin
 * face is then tested letter by letter for further scripts, and the result is put in table order.
 * The same table answers the label and sample lookups, so a charset without a row there is never
 * offered.
 */
#include "fontdialog/fontscripts.h"

#include "platform/fontrecord.h"

#include <QFont>
#include <QFontDatabase>
#include <QFontInfo>
#include <QRawFont>
#include <QSet>

namespace {
struct FontScript
{
    int charset;
    const char *label;
    const char *sample;
};

// In the order the scripts are listed: Western first, as Windows enumerates them.
constexpr FontScript kScripts[] = {
    {ANSI_CHARSET, "欧文", "AaBbYyZz"},
    {204, "キリル", "AaBbБбФф"},
    {161, "ギリシャ語", "AaBbΑαΒβ"},
    {162, "トルコ語", "AaBbĞğŞş"},
    {177, "ヘブライ語", "AaBbאבגד"},
    {178, "アラビア語", "AaBbأبجد"},
    {186, "バルト言語", "AaBbĀāŅņ"},
    {222, "タイ語", "AaBbกขฃค"},
    {SHIFTJIS_CHARSET, "日本語", "Aaあぁアァ亜宇"},
    {134, "中国語 GB2312", "AaBb微软中文"},
    {129, "ハングル", "Aa가나다라"},
    {136, "中国語 BIG5", "AaBb中文字型"},
    {2, "記号", "AaBbYyZz"},
    {DEFAULT_CHARSET, "その他", "AaBbYyZz"},
};

struct SystemCharset
{
    QFontDatabase::WritingSystem system;
    int charset;
};

constexpr SystemCharset kSystemCharsets[] = {
    {QFontDatabase::Latin, ANSI_CHARSET},
    {QFontDatabase::Greek, 161},
    {QFontDatabase::Cyrillic, 204},
    {QFontDatabase::Hebrew, 177},
    {QFontDatabase::Arabic, 178},
    {QFontDatabase::Thai, 222},
    {QFontDatabase::Japanese, SHIFTJIS_CHARSET},
    {QFontDatabase::Korean, 129},
    {QFontDatabase::SimplifiedChinese, 134},
    {QFontDatabase::TraditionalChinese, 136},
    {QFontDatabase::Symbol, 2},
};

// Latin scripts that Qt does not tell apart: a Latin face offers one when it has
// every letter that sets it apart from Western.
struct LatinScript
{
    int charset;
    const char16_t *letters;
};

// A charset added here needs a row in kScripts too, or faceCharsets drops it.
constexpr LatinScript kLatinScripts[] = {
    {162, u"ĞğİıŞş"},
    {186, u"ĀāĒēĖėĢģĪīĶķĻļŅņŪūŲų"},
};

int charsetFor(QFontDatabase::WritingSystem system)
{
    for (const auto &entry : kSystemCharsets)
        if (entry.system == system)
            return entry.charset;
    // Devanagari, for one, has no row, so a face with it offers DEFAULT_CHARSET, listed last.
    return DEFAULT_CHARSET;
}

bool hasLetters(const QRawFont &font, const char16_t *letters)
{
    // Tests one UTF-16 unit at a time, so the letters must not need surrogate pairs.
    for (const QChar c : QStringView(letters))
        if (!font.supportsCharacter(c))
            return false;
    return true;
}

// Null for a charset without a row; callers must supply their own fallback.
const FontScript *findScript(int charset)
{
    for (const auto &script : kScripts)
        if (script.charset == charset)
            return &script;
    return nullptr;
}
} // namespace

QList<int> faceCharsets(const QString &face)
{
    // QFontInfo names the face actually drawn, so a substituted name gets its stand-in's.
    const QString family = QFontInfo(QFont(face)).family();

    QSet<int> offered;
    for (const auto system : QFontDatabase::writingSystems(family))
        if (system != QFontDatabase::Any)
            offered.insert(charsetFor(system));
    if (offered.contains(ANSI_CHARSET)) {
        const QRawFont raw = QRawFont::fromFont(QFont(family), QFontDatabase::Latin);
        for (const auto &latin : kLatinScripts)
            if (hasLetters(raw, latin.letters))
                offered.insert(latin.charset);
    }

    // The set has no order, so the table is walked instead: 222, 161 and ANSI_CHARSET come out as
    // ANSI_CHARSET, 161, 222.
    QList<int> charsets;
    for (const auto &script : kScripts)
        if (offered.contains(script.charset))
            charsets.append(script.charset);
    // Reached when Qt reports no writing system but Any.
    if (charsets.isEmpty())
        charsets.append(DEFAULT_CHARSET);
    return charsets;
}

QString scriptLabel(int charset)
{
    const FontScript *script = findScript(charset);
    // A charset without a row still gets a name: 77 gives "文字セット 77".
    return script ? QString::fromUtf8(script->label)
                  : QStringLiteral("文字セット %1").arg(charset);
}

QString scriptSample(int charset)
{
    const FontScript *script = findScript(charset);
    // An unknown charset borrows the Western sample.
    return QString::fromUtf8(script ? script->sample : kScripts[0].sample);
}
