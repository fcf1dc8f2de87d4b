#pragma once

#include <QStatusBar>

class QLabel;

// Two lowered panels with left-aligned text: the first from x = 0 to 200 for hints, the
// second from 200 to the right end for the fitted size; a size grip at the corner.
class StatusBar : public QStatusBar
{
    Q_OBJECT
public:
    static constexpr int kHeight = 19;
    static constexpr int kFirstPanelWidth = 200;

    explicit StatusBar(QWidget *parent = nullptr);

    QLabel *panel(int index) const { return m_panels[index]; }

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void placePanels();

    QLabel *m_panels[2];
};
