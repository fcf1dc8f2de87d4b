#pragma once

#include "platform/fontrecord.h"

#include <QString>
#include <QStringList>
#include <optional>

// What the font dialog holds when the user presses OK.
struct DialogChoice
{
    QString face;
    std::optional<int> size; // points; empty while the size is the one the dialog opened with
    int weight = 400;
    bool italic = false;
    bool underline = false;
    bool strikeOut = false;
    int charset = DEFAULT_CHARSET;
    TColor color = clWindowText;
    bool colorPicked = false;  // a colour was confirmed in the colour list
    bool scriptPicked = false; // a script was confirmed in the script list
};

// Face names compared as the user's locale folds case.
bool sameFaceName(const QString &a, const QString &b);

// The name a person knows a family by. Qt lists a family that several foundries make once
// per foundry, as "P052 [urw]"; the foundry it appends is dropped.
QString plainFamilyName(const QString &listed);
// The families as Qt lists them, each once, by its plain name, in the order first met.
QStringList uniqueFamilies(const QStringList &listed);

// The font the dialog gives back on OK. Face, height and style always follow the choice;
// the character set only when a script was picked or the face changed, the colour only
// when one was picked; the pitch is never the dialog's to change.
FontRecord applyFontDialogResult(const FontRecord &opened, const DialogChoice &choice);
