#pragma once

#include <functional>

class QWidget;
class TTntMemo;
struct StateFilePaths;

// A step on the main window, whose placement the placement file holds, and on its text
// box, whose state the text state file holds.
using StateStep = std::function<void(QWidget &window, TTntMemo &textBox)>;

// The four steps that carry state from one run to the next; tests replace them, and an
// empty step does nothing.
struct StateSteps
{
    StateStep readPlacement;
    StateStep readTextState;
    StateStep writePlacement;
    StateStep writeTextState;
};

// The steps on these two files. A file that start-up did not read whole (damaged, or not
// reached as the one before it failed) is kept aside before the first save replaces it
// (persist/unreadablecopy.h).
StateSteps stateSteps(const StateFilePaths &placementFile, const StateFilePaths &textStateFile);
// The steps on the files where this program keeps them (persist/statefolder.h).
StateSteps defaultStateSteps();
