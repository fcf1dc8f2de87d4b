#include "fit/fitmaxfont.h"

#include "fit/fitsearch.h"
#include "platform/screencursor.h"
#include "measure/rendersettings.h"
#include "measure/tntlabel.h"
#include "textbox/tntmemo.h"

#include <QLabel>

void FitMaxFont(TTntMemo &memo, TTntLabel &label, QLabel &sizePanel)
{
    if (memo.text().isEmpty())
        return;
    HourglassCursor hourglass;

    FontRecord &measuring = label.fontRecord();
    measuring.assign(memo.fontRecord()); // once; the text box's own font is not touched meanwhile
    // The line as the text box draws it, not narrowed to an 8-bit code page first.
    const QString line = memo.lineAsLaidOut(0);

    // Sizes whose bounds decide are not measured; the rest are, in order, as before.
    const int result = searchFit(memo.width(), memo.height(), label.extentBounds(line), [&](int size) {
        measuring.setSize(size);
        return label.textExtent(line);
    });

    FontRecord fitted = memo.fontRecord();
    fitted.setSize(result);
    memo.setFontRecord(fitted);
    sizePanel.setText(QStringLiteral("Size:") + QString::number(memo.fontRecord().size()));
}

void prepareFirstFit()
{
    RenderSettings::readRulesAhead();
}
