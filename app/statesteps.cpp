#include "app/tfrm_main.h"

// The placement file and the text state file beside the executable, read at start-up and
// written at every close.
StateSteps defaultStateSteps()
{
    const auto none = [](Tfrm_Main &) {};
    return {
        none, // read placement
        none, // read text state, then hand the box's font to the font dialog
        none, // write placement
        none, // write text state
    };
}
