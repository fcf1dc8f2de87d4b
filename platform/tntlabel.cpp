#include "platform/tntlabel.h"

#include <QGuiApplication>

TTntLabel::TTntLabel(QWidget *parent)
    : QLabel(parent)
{
    m_font.pixelsPerInch = screenPixelsPerInch();
    // Installed fonts may change while the program runs; old extents would then be stale.
    connect(qGuiApp, &QGuiApplication::fontDatabaseChanged, this,
            [this] { m_measurer.clear(); });
}

QSize TTntLabel::textExtent(const QString &line)
{
    return m_measurer.extent(m_font, line);
}
