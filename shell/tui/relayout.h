// Drawing the whole screen again when the terminal changes its size.
#pragma once

// Lays the screen out for its present size and draws everything that was shown: the frame
// and panes (once the main screen is up), the input line, then the message line and the
// pop-up boxes that are open, each where the new size puts it.
void relayOutScreen();
// Whether the main screen is up; before it, a redraw shows only the open pop-ups (the title).
void setMainScreenShown(bool shown);
