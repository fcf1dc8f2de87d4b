#include "fontdialog/fontdialog.h"

#include "fontdialog/fontchoice.h"
#include "fontdialog/fontdialogwindow.h"

TFontDialog::TFontDialog()
    : Font(FontRecord::make(QStringLiteral("ＭＳ Ｐゴシック"), -12, SHIFTJIS_CHARSET,
                            clWindowText))
{
}

bool TFontDialog::Execute(QWidget *parent)
{
    FontDialogWindow window(Font, parent);
    if (window.exec() != QDialog::Accepted)
        return false;
    Font = applyFontDialogResult(Font, window.choice());
    return true;
}
