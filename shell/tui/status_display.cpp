// The status display: every option with the command that sets it, one message at a time.
#include <cstdio>

#include "shell/tui/info_screens.h"
#include "store/messages.h"
#include "store/state.h"

void showStatus() {
  struct Line {
    const char* format;
    int value;
  };
  const Settings& s = settings;
  const Line colourLines[] = {
      {"  Formula foreground color (clrformf) = %d", s.clrformf},
      {"  Formula background color (clrformb) = %d", s.clrformb},
      {"  Input foreground color (clrinpuf) = %d", s.clrinpuf},
      {"  Input background color (clrinpub) = %d", s.clrinpub},
      {"  Function foreground color (clrfuncf) = %d", s.clrfuncf},
      {"  Function background color (clrfuncb) = %d", s.clrfuncb},
      {"  Variable foreground color (clrvarif) = %d", s.clrvarif},
      {"  Variable background color (clrvarib) = %d", s.clrvarib},
      {"  Message foreground color (clrmessf) = %d", s.clrmessf},
      {"  Message background color (clrmessb) = %d", s.clrmessb},
      {"  Boarder color (clrboard) = %d", s.clrboard},
  };
  char text[81];
  reportMessage(Msg::Status, "STATUS: Quorvane Plus options & their (commands):");
  if (s.decimals >= 0)
    std::snprintf(text, sizeof text, "  Numbers (fix or sci): FIXED, %d decimals", s.decimals);
  else
    std::snprintf(text, sizeof text, "  Numbers (fix or sci): SCIENTIFIC, %d decimals", -s.decimals);
  reportMessage(Msg::Status, text);
  std::snprintf(text, sizeof text, "  Graphics video mode (graphon) = %d", s.graphon);
  reportMessage(Msg::Status, text);
  std::snprintf(text, sizeof text, "  Graphics text mode (graphoff) = %d", s.graphoff);
  reportMessage(Msg::Status, text);
  std::snprintf(text, sizeof text, "  Solve difference (solvedif) = %.5lg", s.solvedif);
  reportMessage(Msg::Status, text);
  std::snprintf(text, sizeof text, "  Solve max iterations (iterations) = %d", s.iterations);
  reportMessage(Msg::Status, text);
  std::snprintf(text, sizeof text, "  Integrate number of intervals (intgnum) = %d", s.intgnum);
  reportMessage(Msg::Status, text);
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-nonliteral"
  for (const Line& line : colourLines) {
    std::snprintf(text, sizeof text, line.format, line.value);  // the program's own constant formats
    reportMessage(Msg::Status, text);
  }
#pragma GCC diagnostic pop
}
