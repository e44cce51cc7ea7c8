// The main dialog: its procedure and the three commands it runs. Written
// against the window layer (platform/pm.h) only; never includes Qt.
#pragma once

#include "Korvane.h"

MRESULT MainDlgProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);

// Reads the controls, solves for the selected quantity, writes it back and
// rebuilds the schedule; FALSE when the computation was refused.
BOOL Compute(PMORT Mort);
// Asks for a file name and writes the report of the last computation and
// the table's rows; FALSE when cancelled or when nothing could be saved.
BOOL SaveFile(PMORT Mort);
// Lays the twelve controls out in proportion to the dialog's size.
BOOL Resize(PMORT Mort);
