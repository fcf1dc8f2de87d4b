#include "app/statesteps.h"

#include "persist/placement.h"
#include "persist/statefolder.h"
#include "persist/textstate.h"
#include "persist/unreadablecopy.h"
#include "platform/designedfonts.h"
#include "textbox/tntmemo.h"

#include <QGuiApplication>
#include <QScreen>
#include <memory>
#include <optional>

namespace {
// What the steps carry from the read at start-up to every close.
struct StateBetweenSteps
{
    StateBetweenSteps(const StateFilePaths &placement, const StateFilePaths &textState)
        : placementFile(placement), textStateFile(textState)
    {
    }

    // A file that start-up did not read whole moves aside before its first save.
    StateFileGuard placementFile;
    StateFileGuard textStateFile;
    std::optional<QPoint> readPosition; // kept where the platform cannot tell it
    // What the text box does not hold; while the file sets ParentFont the box takes the
    // main window's designed font.
    TextState textState{designedWindowFont()};
};

QList<QRect> availableAreas()
{
    QList<QRect> areas;
    for (const QScreen *screen : QGuiApplication::screens())
        areas.append(screen->availableGeometry());
    return areas;
}

bool positionKnown()
{
    return platformTellsWindowPosition(QGuiApplication::platformName());
}
} // namespace

StateSteps stateSteps(const StateFilePaths &placementFile, const StateFilePaths &textStateFile)
{
    auto state = std::make_shared<StateBetweenSteps>(placementFile, textStateFile);
    return {
        [state](QWidget &window, TTntMemo &) {
            state->readPosition = readPlacement(window, state->placementFile.readPath(),
                                                availableAreas());
            state->placementFile.readWhole();
        },
        [state](QWidget &, TTntMemo &textBox) {
            state->textState.read(textBox, state->textStateFile.readPath());
            state->textStateFile.readWhole();
        },
        [state](QWidget &window, TTntMemo &) {
            const QString &path = state->placementFile.writePath();
            makeFolderFor(path);
            state->placementFile.beforeSave();
            writePlacement(window, path, positionKnown(), state->readPosition);
        },
        [state](QWidget &, TTntMemo &textBox) {
            const QString &path = state->textStateFile.writePath();
            makeFolderFor(path);
            state->textStateFile.beforeSave();
            state->textState.write(textBox, path);
        },
    };
}

// The placement file and the text state file, read at start-up and written at every
// close, beside the executable or in the person's own folder (persist/statefolder.h).
StateSteps defaultStateSteps()
{
    return stateSteps(locateStateFile(QStringLiteral(".ini")), locateStateFile(QStringLiteral(".dfo")));
}
