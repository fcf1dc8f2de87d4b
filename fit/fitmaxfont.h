#pragma once

class QLabel;
class TTntLabel;
class TTntMemo;

// Gives the text box the largest size at which its first line fits with the margin and
// writes "Size:" and that size into the panel. An empty text box is left untouched.
void FitMaxFont(TTntMemo &memo, TTntLabel &measuringLabel, QLabel &sizePanel);
