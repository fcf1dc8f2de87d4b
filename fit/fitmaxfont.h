#pragma once

class QLabel;
class TTntLabel;
class TTntMemo;

// Gives the text box the largest size at which its first line fits with the margin and
// writes "Size:" and that size into the panel. An empty text box is left untouched.
void FitMaxFont(TTntMemo &memo, TTntLabel &measuringLabel, QLabel &sizePanel);

// Starts reading, on a thread of its own, what the first fit asks of fontconfig (the rules it
// loaded), so that the fit finds it read: call it when a fit is near, or the program is idle.
void prepareFirstFit();
