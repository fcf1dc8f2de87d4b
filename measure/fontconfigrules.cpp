#include "measure/fontconfigrules.h"

#include <QFile>
#include <QSet>
#include <fontconfig/fontconfig.h>
#include <algorithm>
#include <cstring>

namespace {
// What Qt reads of fontconfig's answer (QFontconfigDatabase::setupFontEngine), packed by
// RenderSettings.
const QStringList kSettings = {"hinting", "hintstyle", "autohint", "antialias", "rgba", "lcdfilter"};
const QStringList kSizes = {"pixelsize", "size"};

// Fontconfig's files, read as far as its rules need and quicker than a general XML reader
// (start-up pays for reading every file): elements, their attributes and their text. A
// comment or declaration is skipped; anything else this does not know (CDATA, a document type
// with its own declarations) fails the file, and every size is asked then.
class ConfigReader
{
public:
    enum class Token { Start, End, Text, Done, Failed };

    explicit ConfigReader(QByteArrayView text) : m_at(text.data()), m_end(text.data() + text.size()) {}

    Token next();
    QByteArrayView name() const { return m_name; }
    QString attribute(QByteArrayView key, const char *otherwise) const;
    // The text up to the end of the element just started, and that end read.
    QString elementText();
    // Reads up to the end of the element just started.
    bool skipElement();
    bool failed() const { return m_failed; }

private:
    Token fail()
    {
        m_failed = true;
        return Token::Failed;
    }

    const char *m_at;
    const char *m_end;
    QByteArrayView m_name;
    QByteArrayView m_attributes;
    QByteArrayView m_text;
    bool m_pendingEnd = false; // after <name/>
    bool m_failed = false;
};

// The first `c` from `from`, or `end`.
const char *firstOf(const char *from, const char *end, char c)
{
    const void *found = std::memchr(from, c, size_t(end - from));
    return found ? static_cast<const char *>(found) : end;
}

ConfigReader::Token ConfigReader::next()
{
    if (m_failed)
        return Token::Failed;
    if (m_pendingEnd) {
        m_pendingEnd = false;
        return Token::End;
    }
    while (m_at < m_end) {
        if (*m_at != '<') {
            const char *open = firstOf(m_at, m_end, '<');
            m_text = QByteArrayView(m_at, open - m_at);
            m_at = open;
            return Token::Text;
        }
        const auto at = [this](qsizetype i) { return m_end - m_at > i ? m_at[i] : '\0'; };
        if (at(1) == '!' && at(2) == '-' && at(3) == '-') {
            // Its end is the first '>' after two dashes; '>' is rare inside comments.
            const char *close = firstOf(m_at + 4, m_end, '>');
            while (close != m_end && !(close - m_at >= 6 && close[-1] == '-' && close[-2] == '-'))
                close = firstOf(close + 1, m_end, '>');
            if (close == m_end)
                return fail();
            m_at = close + 1;
            continue;
        }
        if (at(1) == '!' && at(2) == '[') // CDATA
            return fail();
        if (at(1) == '?' || at(1) == '!') {
            const char *close = firstOf(m_at, m_end, '>');
            if (close == m_end || firstOf(m_at, close, '[') != close)
                return fail();
            m_at = close + 1;
            continue;
        }
        // A tag: its end is the first '>' outside quotes.
        const char *p = firstOf(m_at + 1, m_end, '>');
        if (firstOf(m_at + 1, p, '"') != p || firstOf(m_at + 1, p, '\'') != p) {
            char quote = 0;
            for (p = m_at + 1; p < m_end && (quote || *p != '>'); ++p) {
                if (quote ? *p == quote : (*p == '"' || *p == '\''))
                    quote = quote ? 0 : *p;
            }
        }
        if (p == m_end)
            return fail();
        QByteArrayView tag(m_at + 1, p - m_at - 1);
        m_at = p + 1;
        const bool closing = tag.startsWith('/');
        const bool empty = !closing && tag.endsWith('/');
        if (closing)
            tag = tag.sliced(1);
        if (empty)
            tag.chop(1);
        const char *const nameEnd = std::find_if(tag.begin(), tag.end(), [](char c) {
            return c == ' ' || c == '\t' || c == '\n' || c == '\r';
        });
        m_name = QByteArrayView(tag.begin(), nameEnd - tag.begin());
        m_attributes = QByteArrayView(nameEnd, tag.end() - nameEnd);
        if (m_name.isEmpty())
            return fail();
        m_pendingEnd = empty;
        return closing ? Token::End : Token::Start;
    }
    return Token::Done;
}

QString ConfigReader::attribute(QByteArrayView key, const char *otherwise) const
{
    QByteArrayView rest = m_attributes;
    while (true) {
        const qsizetype at = rest.indexOf(key);
        if (at < 0)
            return QString::fromLatin1(otherwise);
        const bool startsWord = at == 0 || QByteArrayView(" \t\n\r").contains(rest.at(at - 1));
        QByteArrayView after = rest.sliced(at + key.size()).trimmed();
        if (startsWord && after.startsWith('=')) {
            after = after.sliced(1).trimmed();
            if (after.isEmpty())
                return QString::fromLatin1(otherwise);
            const char quote = after.front();
            const qsizetype close = after.indexOf(quote, 1);
            if (close < 0)
                return QString::fromLatin1(otherwise);
            const QString value = QString::fromUtf8(after.sliced(1, close - 1)).trimmed();
            return value.isEmpty() ? QString::fromLatin1(otherwise) : value;
        }
        rest = rest.sliced(at + key.size());
    }
}

QString ConfigReader::elementText()
{
    QByteArray text;
    for (int depth = 0;;) {
        switch (next()) {
        case Token::Text:
            text += m_text;
            break;
        case Token::Start:
            ++depth;
            break;
        case Token::End:
            if (depth-- == 0)
                return QString::fromUtf8(text).trimmed();
            break;
        default:
            return {};
        }
    }
}

bool ConfigReader::skipElement()
{
    for (int depth = 0;;) {
        switch (next()) {
        case Token::Start:
            ++depth;
            break;
        case Token::End:
            if (depth-- == 0)
                return true;
            break;
        case Token::Text:
            break;
        default:
            return false;
        }
    }
}

struct Expression
{
    QStringList reads;
    std::optional<double> number;
    std::optional<bool> boolean;
    int elements = 0; // elements at its top level
};

// fontconfig's FcNameBool, for the answers that are plainly true or false.
std::optional<bool> boolOf(const QString &text)
{
    const QChar c = text.isEmpty() ? QChar() : text.at(0).toLower();
    if (c == u't' || c == u'y' || c == u'1')
        return true;
    if (c == u'f' || c == u'n' || c == u'0')
        return false;
    return std::nullopt;
}

// Reads the expression inside a <test> or <edit>, up to its end: the objects it names, and
// its value when that is a single number or bool.
bool readExpression(ConfigReader &xml, Expression &e)
{
    for (int depth = 0;;) {
        switch (xml.next()) {
        case ConfigReader::Token::End:
            if (depth == 0)
                return true;
            --depth;
            break;
        case ConfigReader::Token::Text:
            break;
        case ConfigReader::Token::Start: {
            if (depth == 0)
                ++e.elements;
            const QByteArrayView name = xml.name();
            if (name == "name") {
                e.reads.append(xml.elementText());
            } else if (depth == 0 && (name == "int" || name == "double")) {
                bool ok = false;
                const double value = xml.elementText().toDouble(&ok);
                if (ok)
                    e.number = value;
            } else if (depth == 0 && name == "bool") {
                e.boolean = boolOf(xml.elementText());
            } else {
                ++depth;
            }
            if (xml.failed())
                return false;
            break;
        }
        default:
            return false;
        }
    }
}

bool readMatch(ConfigReader &xml, ConfigRule &rule)
{
    const QString target = xml.attribute("target", "pattern");
    rule.phase = target == u"font" ? ConfigRule::Phase::Font
        : target == u"scan"        ? ConfigRule::Phase::Scan
                                   : ConfigRule::Phase::Pattern;
    while (true) {
        switch (xml.next()) {
        case ConfigReader::Token::End:
            return true;
        case ConfigReader::Token::Text:
            continue;
        case ConfigReader::Token::Start:
            break;
        default:
            return false;
        }
        Expression e;
        if (xml.name() == "test") {
            ConfigRule::Test test{xml.attribute("name", ""), xml.attribute("target", "default"),
                                  xml.attribute("qual", "any"), xml.attribute("compare", "eq"), {}, {}, {}};
            if (!readExpression(xml, e))
                return false;
            test.reads = e.reads;
            if (e.elements == 1) {
                test.number = e.number;
                test.boolean = e.boolean;
            }
            rule.tests.append(test);
        } else if (xml.name() == "edit") {
            ConfigRule::Edit edit{xml.attribute("name", ""), {}};
            if (!readExpression(xml, e))
                return false;
            edit.reads = e.reads;
            rule.edits.append(edit);
        } else if (!xml.skipElement()) {
            return false;
        }
    }
}

bool isSize(const QString &object)
{
    return kSizes.contains(object);
}

bool readsSize(const QStringList &reads)
{
    return std::any_of(reads.begin(), reads.end(), isSize);
}

// A rule for the font prepared to draw that cannot run for this face: it asks for an outline
// font, or a scalable one, that this is not (or the other way round), and no rule changes
// what the face says of it. Fontconfig's own bitmap scaling is such a rule.
bool neverRuns(const ConfigRule &rule, FaceTraits face, const QSet<QString> &edited)
{
    if (rule.phase != ConfigRule::Phase::Font)
        return false;
    return std::any_of(rule.tests.begin(), rule.tests.end(), [&](const ConfigRule::Test &t) {
        const bool outline = t.object == u"outline", scalable = t.object == u"scalable";
        if (!(outline || scalable) || edited.contains(t.object) || !t.boolean || t.compare != u"eq"
            || t.qual == u"not_first" || !(t.target == u"default" || t.target == u"font"))
            return false;
        return *t.boolean != (outline ? face.outline : face.scalable);
    });
}

bool editsAny(const ConfigRule &rule, const QSet<QString> &objects)
{
    return std::any_of(rule.edits.begin(), rule.edits.end(),
                       [&](const ConfigRule::Edit &e) { return objects.contains(e.object); });
}
} // namespace

std::optional<QList<ConfigRule>> parseConfigRules(const QByteArray &text)
{
    QList<ConfigRule> rules;
    // Most files hold aliases alone (rules of their own, on families only, which read no size).
    if (!text.contains("<match"))
        return rules;
    ConfigReader xml(text);
    while (true) {
        switch (xml.next()) {
        case ConfigReader::Token::Done:
            return rules;
        case ConfigReader::Token::Failed:
            return std::nullopt;
        case ConfigReader::Token::Start:
            if (xml.name() == "match") {
                ConfigRule rule;
                if (!readMatch(xml, rule))
                    return std::nullopt;
                rules.append(rule);
            }
            break;
        default:
            break;
        }
    }
}

// Which objects' values can reach the settings: the settings themselves, and every object a
// rule reads that changes one of them, for the font and for the request apart (a value the
// font lacks is the request's, so whatever counts for the font counts for the request too).
// Then a rule that can change them may read a size only by comparing it with a number; and
// no rule may change a size such a rule reads, nor the resolution the point size is taken at.
std::optional<SizeTests> sizeTestsDeciding(const QList<ConfigRule> &rules, FaceTraits face)
{
    QSet<QString> edited;
    for (const ConfigRule &rule : rules) {
        for (const ConfigRule::Edit &e : rule.edits)
            edited.insert(e.object);
    }
    QList<const ConfigRule *> live;
    for (const ConfigRule &rule : rules) {
        if (rule.phase != ConfigRule::Phase::Scan && !neverRuns(rule, face, edited))
            live.append(&rule);
    }

    QSet<QString> forFont(kSettings.begin(), kSettings.end());
    QSet<QString> forRequest = forFont;
    const auto relevant = [&](const ConfigRule &rule) {
        return editsAny(rule, rule.phase == ConfigRule::Phase::Font ? forFont : forRequest);
    };
    for (bool grew = true; grew;) {
        const qsizetype before = forFont.size() + forRequest.size();
        for (const ConfigRule *rule : live) {
            if (!relevant(*rule))
                continue;
            for (const ConfigRule::Test &t : rule->tests) {
                const bool ofFont = rule->phase == ConfigRule::Phase::Font && t.target != u"pattern";
                (ofFont ? forFont : forRequest).insert(t.object);
                for (const QString &name : t.reads) {
                    forFont.insert(name);
                    forRequest.insert(name);
                }
            }
            for (const ConfigRule::Edit &e : rule->edits) {
                for (const QString &name : e.reads) {
                    forFont.insert(name);
                    forRequest.insert(name);
                }
            }
        }
        forRequest.unite(forFont);
        grew = forFont.size() + forRequest.size() != before;
    }

    SizeTests deciding;
    const QStringList comparisons = {"eq", "not_eq", "less", "less_eq", "more", "more_eq", "contains", "not_contains"};
    for (const ConfigRule *rule : live) {
        for (const ConfigRule::Edit &e : rule->edits) {
            const QSet<QString> &read = rule->phase == ConfigRule::Phase::Font ? forFont : forRequest;
            if (isSize(e.object) && read.contains(e.object))
                return std::nullopt;
        }
        if (!relevant(*rule))
            continue;
        for (const ConfigRule::Test &t : rule->tests) {
            if (readsSize(t.reads))
                return std::nullopt;
            if (!isSize(t.object))
                continue;
            const bool ofRequest = rule->phase == ConfigRule::Phase::Pattern;
            // Qt's request names the pixel size alone; its point size comes later, with the
            // defaults, so a test of it there runs alike at every size (and one of its rules
            // that added one would have stopped this above).
            if (ofRequest && t.object == u"size")
                continue;
            if (!t.number || !comparisons.contains(t.compare))
                return std::nullopt;
            const SizeTest test{t.object == u"size", *t.number};
            if (!deciding.tests.contains(test))
                deciding.tests.append(test);
            deciding.inRequest |= ofRequest;
        }
        for (const ConfigRule::Edit &e : rule->edits) {
            if (readsSize(e.reads))
                return std::nullopt;
        }
    }
    const bool inPoints =
        std::any_of(deciding.tests.begin(), deciding.tests.end(), [](const SizeTest &t) { return t.points; });
    const bool resolutionChanged = std::any_of(live.begin(), live.end(), [](const ConfigRule *rule) {
        return rule->phase == ConfigRule::Phase::Pattern && editsAny(*rule, {"dpi", "scale"});
    });
    if (inPoints && resolutionChanged)
        return std::nullopt;
    return deciding;
}

// fcdefault.c, FcDefaultSubstitute, the same in 2.14 and 2.15: with the pixel size set, the
// point size is pixelsize / dpi * 72.0 / scale, dpi 75 and scale 1 where the request has none.
double fontconfigPointSize(int pixelSize)
{
    const double dpi = 75.0, scale = 1.0;
    double size = pixelSize;
    return size / dpi * 72.0 / scale;
}

namespace {
double pixelSizeOf(int pixelSize)
{
    return pixelSize;
}

// The least pixel size from 1 whose value is at least (or above) `limit`, kUpTo + 1 when none
// is. The value grows with the pixel size, so the sizes on one side of a number are a run.
int firstSizeWhere(double (*value)(int), double limit, bool above)
{
    int low = 1, high = SizeBands::kUpTo + 1;
    while (low < high) {
        const int mid = low + (high - low) / 2;
        const double v = value(mid);
        if (above ? v > limit : v >= limit)
            high = mid;
        else
            low = mid + 1;
    }
    return low;
}
} // namespace

SizeBands::SizeBands(const QList<SizeTest> &tests)
{
    for (const SizeTest &t : tests) {
        const auto value = t.points ? fontconfigPointSize : pixelSizeOf;
        m_edges.append({firstSizeWhere(value, t.value, false), firstSizeWhere(value, t.value, true)});
    }
}

quint64 SizeBands::keyAt(int pixelSize) const
{
    quint64 key = 0;
    for (qsizetype i = 0; i < m_edges.size(); ++i) {
        key |= quint64(pixelSize >= m_edges[i].atOrAbove) << (2 * i);
        key |= quint64(pixelSize >= m_edges[i].above) << (2 * i + 1);
    }
    return key;
}

QStringList loadedConfigFiles()
{
    QStringList files;
    FcConfig *config = FcConfigReference(nullptr);
    if (!config)
        return files;
    FcConfigFileInfoIter it;
    FcConfigFileInfoIterInit(config, &it);
    do {
        FcChar8 *name = nullptr, *description = nullptr;
        FcBool enabled = FcFalse;
        if (!FcConfigFileInfoIterGet(config, &it, &name, &description, &enabled))
            break;
        if (enabled)
            files.append(QFile::decodeName(reinterpret_cast<const char *>(name)));
        FcStrFree(name);
        FcStrFree(description);
    } while (FcConfigFileInfoIterNext(config, &it));
    FcConfigDestroy(config);
    return files;
}
