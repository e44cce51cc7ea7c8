// The memory a 65535-row schedule costs the desktop program: the peak
// resident size of this process with the dialog idle, and again after a
// computation through the dialog's own controls.
#pragma once

// Runs the dialog offscreen, prints one line
//   memory: idle_kib=N peak_kib=N growth_kib=N
// to standard output and returns 0; 1 when the window system is missing.
int MeasureScheduleMemory();
