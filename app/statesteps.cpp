#include "app/tfrm_main.h"
#include "persist/placement.h"
#include "persist/textstate.h"
#include "platform/filenames.h"
#include "platform/tntmemo.h"

#include <QCoreApplication>
#include <memory>

namespace {
QString placementFile()
{
    return changeFileExt(QCoreApplication::applicationFilePath(), QStringLiteral(".ini"));
}

QString textStateFile()
{
    return changeFileExt(QCoreApplication::applicationFilePath(), QStringLiteral(".dfo"));
}

// What the text box takes while the file sets ParentFont: the main window's designed font.
FontRecord windowFont()
{
    return FontRecord::make(QStringLiteral("ＭＳ Ｐゴシック"), -12, SHIFTJIS_CHARSET, clWindowText);
}
} // namespace

// The placement file and the text state file beside the executable, read at start-up and
// written at every close.
StateSteps defaultStateSteps()
{
    // Holds what the text box does not, from the read at start-up to every close.
    auto textState = std::make_shared<TextState>(windowFont());
    return {
        [](Tfrm_Main &w) { readPlacement(w, placementFile()); },
        [textState](Tfrm_Main &w) {
            textState->read(*w.mem_Text, textStateFile());
            w.fontDialogFont().assign(w.mem_Text->fontRecord());
        },
        [](Tfrm_Main &w) { writePlacement(w, placementFile()); },
        [textState](Tfrm_Main &w) { textState->write(*w.mem_Text, textStateFile()); },
    };
}
