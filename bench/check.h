// Checks that a benchmark runs before it times anything: a fast but wrong
// conversion must stop the run, not produce a figure.
#pragma once

// Ends the run with a message on standard error naming What when Ok is false.
void Require(bool Ok, const char *What);
// Ends the run when Got differs from Want, showing both texts.
void RequireText(const char *Got, const char *Want, const char *What);
