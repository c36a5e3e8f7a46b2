// The function numbers and ranges that one graph command leaves for the next during a run.
#pragma once
#include <cstdint>

struct GraphSettings {
  int16_t functions[4];  // function numbers as the function pane shows them; 0 = empty entry
  double xMin, xMax;     // X range; xMin < xMax once the dialog has checked it
  double yMin, yMax;     // manual Y range as typed; zooming changes it as well
};

// All zero at program start; never saved.
extern GraphSettings graphSettings;

// Puts every field back to 0 (a test's fresh start).
void resetGraphSettings();
