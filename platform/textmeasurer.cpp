#include "platform/textmeasurer.h"

#include "platform/emojiruns.h"

#include <QTextLayout>
#include <cmath>

namespace {
// Enough entries for several lines at all 200 sizes; past it the cache starts afresh.
constexpr qsizetype kMaxEntries = 8192;
// All 200 sizes of a few faces and styles.
constexpr qsizetype kMaxFonts = 1024;
// Lines in faces; each forecast is a few numbers.
constexpr qsizetype kMaxForecasts = 256;
} // namespace

QTextLine TextMeasurer::layOutLine(QTextLayout &layout)
{
    QTextOption option;
    option.setWrapMode(QTextOption::NoWrap);
    layout.setTextOption(option);
    layout.setFormats(emojiFormats(layout.text())); // as the box's highlighter formats it
    layout.beginLayout();
    QTextLine textLine = layout.createLine();
    textLine.setLeadingIncluded(true); // as the text box's document layout does
    textLine.setLineWidth(1e6);
    layout.endLayout();
    return textLine;
}

QSize TextMeasurer::measure(const QFont &font, const QString &line)
{
    QTextLayout layout(line, font);
    const QTextLine textLine = layOutLine(layout);
    return QSize(int(std::ceil(textLine.naturalTextWidth())), int(std::ceil(textLine.height())));
}

const QFont &TextMeasurer::fontFor(const FontKey &key, const FontRecord &font)
{
    if (const auto it = m_fonts.constFind(key); it != m_fonts.constEnd())
        return *it;
    if (m_fonts.size() >= kMaxFonts)
        m_fonts.clear();
    return *m_fonts.insert(key, font.toQFont());
}

QSize TextMeasurer::extent(const FontRecord &font, const QString &line)
{
    const Key key{keyOf(font), line};
    if (const auto it = m_extents.constFind(key); it != m_extents.constEnd())
        return *it;
    if (m_extents.size() >= kMaxEntries)
        m_extents.clear();
    const QSize size = measure(fontFor(key.font, font), line);
    m_extents.insert(key, size);
    return size;
}

const std::optional<ExtentForecast> &TextMeasurer::forecast(const FontRecord &font, const QString &line)
{
    Key key{keyOf(font), line};
    key.font.height = 0;
    if (const auto it = m_forecasts.constFind(key); it != m_forecasts.constEnd())
        return *it;
    if (m_forecasts.size() >= kMaxForecasts)
        m_forecasts.clear();
    return *m_forecasts.insert(key, ExtentForecast::make(font, line));
}

void TextMeasurer::clear()
{
    m_extents.clear();
    m_fonts.clear();
    m_forecasts.clear();
}
