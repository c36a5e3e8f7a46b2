// The status display: every option with the command that sets it, one message at a time.
#include <cstdio>

#include "shell/tui/info_screens.h"
#include "store/messages.h"
#include "store/state.h"

// Formats the current settings one at a time into a shared buffer and passes each line to
// reportMessage before building the next, general options first and colours last.
void showStatus() {
  const Settings& s = settings;
  // Holds 80 characters and the terminating null; snprintf cuts a longer line short.
  char text[81];
  // Each line waits for its key; F3 has already kept the typed text.
  reportMessage(Msg::Status, "STATUS: Quorvane Plus options & their (commands):");
  // The sign of decimals selects the format and its magnitude the count: 4 shows FIXED with 4, -4
  // SCIENTIFIC with 4, and 0 counts as fixed.
  if (s.decimals >= 0)
    std::snprintf(text, sizeof text, "  Numeric Format (fix or sci): FIXED, %d decimals", s.decimals);
  else
    std::snprintf(text, sizeof text, "  Numeric Format (fix or sci): SCIENTIFIC, %d decimals", -s.decimals);
  reportMessage(Msg::Status, text);
  std::snprintf(text, sizeof text, "  Graphics video mode (graphon) = %d", s.graphon);
  reportMessage(Msg::Status, text);
  std::snprintf(text, sizeof text, "  Graphics text mode (graphoff) = %d", s.graphoff);
  reportMessage(Msg::Status, text);
  // Five significant digits, not five decimals: 0.00123456 shows as 0.0012346.
  std::snprintf(text, sizeof text, "  Solve derivative difference (solvedif) = %.5lg", s.solvedif);
  reportMessage(Msg::Status, text);
  std::snprintf(text, sizeof text, "  Solve max number of iterations (iterations) = %d", s.iterations);
  reportMessage(Msg::Status, text);
  std::snprintf(text, sizeof text, "  Integrate number of intervals (intgnum) = %d", s.intgnum);
  reportMessage(Msg::Status, text);
  // Orders colours by statusLine rather than table position. A statusLine outside 0 to size - 1 is
  // not shown; equal ones appear in table order.
  for (int line = 0; line < static_cast<int>(ColourOptions.size()); ++line) {
    for (const ColourOption& c : ColourOptions) {
      if (c.statusLine != line) continue;
      // The field member pointer picks this option's value out of the settings.
      std::snprintf(text, sizeof text, "  %s color (%s) = %d", c.label, c.word, s.*c.field);
      reportMessage(Msg::Status, text);
    }
  }
}
