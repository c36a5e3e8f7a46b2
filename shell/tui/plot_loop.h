// The plotting stage on the terminal: the information page, the picture, zoom and the key waits.
#pragma once

// Plots the first `n` non-zero functions of graphSettings on graphScreen(), pass after pass
// until Enter, Esc or q follows a picture, and switches back to the text mode. The key p on
// a picture writes it as qvn.png, qvn.svg and qvn.pdf (see reportPictureFiles). The keys are
// the dialog's answers, as preparePlot takes them.
void plotGraph(int autoYKey, int squareKey, int colourKey, int gridKey, int n);
