// The title screen and the screens of F1 (help), F2 (internal functions) and F3 (status).
#pragma once

// The block-letter title until 2 seconds have passed and a key was pressed.
void showTitleScreen();
// The eighteen option lines, one message each.
void showStatus();
// The 39 internal functions with their argument hints, in two columns.
void showInternalFunctions();
// The help file, 22 lines a page, a key for each page.
void showHelp();
// Puts the standard screen back after a pop-up window closed.
void restoreStandardScreen();
