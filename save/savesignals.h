// Signals during a save, for savedfile.cpp only. While a save runs, a
// closed reader (SIGPIPE) or a file size limit (SIGXFSZ) fails a write
// instead of ending the program. SIGINT, SIGTERM and SIGHUP first remove a
// temporary file's name, then take the course they would have taken
// without the save, so the run ends with the signal's usual status. One
// save at a time; no allocation, no locale.
#pragma once

#include "save/savedfile.h"

// Takes over the signals until SaveSignalsRelease.
void SaveSignalsGuard();

// From now on a signal first removes Name (shorter than SAVE_TEMP_NAME_MAX) from the
// folder open as Folder; a null Name forgets it again.
void SaveSignalsTempName(int Folder, const char *Name);

// Holds SIGINT, SIGTERM and SIGHUP back until SaveSignalsAllow or
// SaveSignalsRelease, for a step that must not stop halfway.
void SaveSignalsHold();

// Lets the signals held back by SaveSignalsHold arrive again.
void SaveSignalsAllow();

// Gives every signal back as it was before the guard. A SIGPIPE or SIGXFSZ
// that the save itself raised is dropped; the failed write reports it.
void SaveSignalsRelease();
