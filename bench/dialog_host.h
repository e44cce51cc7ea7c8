// Runs benchmark code while the program's own main dialog is shown: the
// same start-up as the program, on the real window layer, with Qt's
// offscreen platform so that no display is needed.
#pragma once

#include "Korvane.h"

class QAbstractItemView;

// Starts the window system offscreen, fills a record as start-up does, runs
// the main dialog modally, calls Body once the dialog is on screen and then
// closes the dialog. Returns 0, or 1 when the window system could not be set
// up.
int RunInMainDialog(void (*Body)(PMORT Mort));

// The record and the table's view of the dialog while Body runs; each ends
// the run when no dialog is shown.
PMORT ShownDialogRecord();
QAbstractItemView *ShownTableView();
