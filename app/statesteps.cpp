#include "app/tfrm_main.h"
#include "persist/placement.h"
#include "platform/filenames.h"

#include <QCoreApplication>

namespace {
QString placementFile()
{
    return changeFileExt(QCoreApplication::applicationFilePath(), QStringLiteral(".ini"));
}
} // namespace

// The placement file and the text state file beside the executable, read at start-up and
// written at every close.
StateSteps defaultStateSteps()
{
    const auto none = [](Tfrm_Main &) {};
    return {
        [](Tfrm_Main &w) { readPlacement(w, placementFile()); },
        none, // read text state, then hand the box's font to the font dialog
        [](Tfrm_Main &w) { writePlacement(w, placementFile()); },
        none, // write text state
    };
}
