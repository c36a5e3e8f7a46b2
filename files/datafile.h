// Saving and loading a whole worksheet in the binary data file.
#pragma once

#include "files/rawfile.h"

// Writes the worksheet to `name`; 1 when every byte reached the disk, else 0 after its message.
// A link at `name` is followed or replaced as `links` says. Messages show the name as `shown`
// (the name as the user typed it, when the path is spelt differently), else as `name`.
int saveDataFile(const char* name, LinkRule links = LinkRule::Follow, const char* shown = nullptr);
// Takes the worksheet as it stands now as the one last saved or loaded.
void markWorksheetSaved();
// Whether the worksheet differs from what was last saved or loaded (as a save would write it).
bool worksheetChangedSinceSaved();
// Replaces the worksheet by the one in `name` when the whole file checks out; 1 on success.
// Messages show the name as `shown` when given, else as `name`.
int loadDataFile(const char* name, const char* shown = nullptr);
