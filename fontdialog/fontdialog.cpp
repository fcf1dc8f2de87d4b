/*
 * Keeps one font from run to run of a modal dialog: an accepted choice is what the next run opens
 * on.
 */
#include "fontdialog/fontdialog.h"

#include "fontdialog/fontchoice.h"
#include "fontdialog/fontdialogwindow.h"
#include "platform/designedfonts.h"

TFontDialog::TFontDialog() : Font(designedWindowFont())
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
