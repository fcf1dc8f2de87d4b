/*
 * Builds two child labels and sets their geometry from the bar's current size, at construction and
 * again on each resize event, since no layout moves them.
 */
#include "app/statusbar.h"

#include <QLabel>
#include <QResizeEvent>
#include <QStyle>

StatusBar::StatusBar(QWidget *parent)
    : QStatusBar(parent)
{
    setFixedHeight(kHeight);
    setSizeGripEnabled(true);
    for (QLabel *&panel : m_panels) {
        // Placed by hand rather than by the bar's layout, which adds its own spacing.
        panel = new QLabel(this);
        panel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        panel->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        panel->setIndent(2);
        // Text that looks like markup is shown literally instead of being rendered.
        panel->setTextFormat(Qt::PlainText);
        panel->show();
    }
    placePanels();
}

void StatusBar::resizeEvent(QResizeEvent *event)
{
    QStatusBar::resizeEvent(event);
    placePanels();
}

void StatusBar::placePanels()
{
    const int gripWidth = style()->pixelMetric(QStyle::PM_SizeGripSize, nullptr, this);
    m_panels[0]->setGeometry(0, 0, kFirstPanelWidth, height());
    // With a width of 343 and a grip of 13 this leaves 130; a bar narrower than 200 plus the grip
    // gives 0, not a negative width.
    m_panels[1]->setGeometry(kFirstPanelWidth, 0, qMax(0, width() - kFirstPanelWidth - gripWidth),
                             height());
}
