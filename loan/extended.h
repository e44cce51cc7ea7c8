// The extended arithmetic the program computes with: the x87 unit where the
// CPU has one, Ext80 everywhere else. Both give the same bits (the tests
// compare them), so the choice is only one of speed. May be included by
// loan/ and ui/ and by their tests, fuzz checks and benchmarks.
#pragma once

#include "loan/ext80.h"
#include "loan/x87.h"

#ifdef KORVANE_HAS_X87
using Extended = X87;
#else
using Extended = Ext80;
#endif
