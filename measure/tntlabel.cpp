/*
 * Measures lines in the label's font record through a caching measurer, and hands out functions
 * from size to bounds that work on their own copies of font and forecast.
 */
#include "measure/tntlabel.h"

#include "measure/rendersettings.h"

#include <QGuiApplication>

TTntLabel::TTntLabel(QWidget *parent)
    : QLabel(parent)
{
    m_font.pixelsPerInch = screenPixelsPerInch();
    // Installed fonts may change while the program runs; old extents would then be stale.
    connect(qGuiApp, &QGuiApplication::fontDatabaseChanged, this,
            [this] {
                m_measurer.clear();
                RenderSettings::forget();
            });
}

QSize TTntLabel::textExtent(const QString &line)
{
    return m_measurer.extent(m_font, line);
}

std::function<std::optional<ExtentBounds>(int)> TTntLabel::extentBounds(const QString &line)
{
    const std::optional<ExtentForecast> forecast = m_measurer.forecast(m_font, line);
    if (!forecast)
        return {};
    return [forecast = *forecast, font = m_font](int size) mutable -> std::optional<ExtentBounds> {
        font.setSize(size);
        // The forecast is keyed by the magnitude of a negative height: -16 asks for 16. Zero or a
        // positive height gives no bounds.
        if (font.height >= 0)
            return std::nullopt;
        return forecast.at(-font.height);
    };
}
