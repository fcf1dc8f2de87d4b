#pragma once

#include "platform/fontrecord.h"
#include "platform/textmeasurer.h"

#include <QLabel>

// A label that is never shown: its font record and its text extent are the measuring
// surface of the fitting.
class TTntLabel : public QLabel
{
    Q_OBJECT
public:
    explicit TTntLabel(QWidget *parent = nullptr);

    FontRecord &fontRecord() { return m_font; }
    QSize textExtent(const QString &line);
    void clearMeasurements() { m_measurer.clear(); }

private:
    FontRecord m_font;
    TextMeasurer m_measurer;
};
