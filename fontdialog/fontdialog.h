#pragma once

#include "platform/fontrecord.h"

class QWidget;

// The font action's dialog. Execute opens it on Font, modally; on OK it writes the
// choice into Font and returns true, on Cancel or close it leaves Font alone.
class TFontDialog
{
public:
    TFontDialog();

    FontRecord Font;

    bool Execute(QWidget *parent);
};
