#pragma once

#include "measure/extentbounds.h"
#include "platform/fontrecord.h"
#include "measure/textmeasurer.h"

#include <QLabel>
#include <functional>
#include <optional>

// A label that is never shown: its font record and its text extent are the measuring
// surface of the fitting.
class TTntLabel : public QLabel
{
    Q_OBJECT
public:
    explicit TTntLabel(QWidget *parent = nullptr);

    FontRecord &fontRecord() { return m_font; }
    QSize textExtent(const QString &line);
    // Bounds on the line's extent at each size in the face, style and pitch the font record
    // has now, known without measuring that size; none where the size must be measured.
    std::function<std::optional<ExtentBounds>(int size)> extentBounds(const QString &line);
    void clearMeasurements() { m_measurer.clear(); }

private:
    FontRecord m_font;
    TextMeasurer m_measurer;
};
