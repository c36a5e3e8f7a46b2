// The screen the interactive plot draws on and waits at: a graphics surface and its keyboard.
#pragma once

#include "graph/surface.h"

// The key waits of the graphics screen, in program key codes.
class GraphKeys {
 public:
  virtual ~GraphKeys() = default;
  // Waits for a key on the graphics screen.
  virtual int readKey() = 0;
  // Throws away keys typed but not read yet, so that the next wait takes only a key pressed
  // after it began.
  virtual void discardTypedKeys() {}
};

struct GraphScreen {
  GraphSurface* surface;
  GraphKeys* keys;
};

// The screen the graph command plots on; the terminal program sets its own, and until one is
// set a recording screen (whose key waits answer Enter) stands in.
GraphScreen graphScreen();
// Installs a screen; null parts put the stand-in back.
void setGraphScreen(GraphSurface* surface, GraphKeys* keys);
