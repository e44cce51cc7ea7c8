// Placement and proportional layout. Every cell is one long double
// expression from the integers and the double fractions, and only its final
// value is truncated: the doubles lie below their decimals, so 100 x 0.86
// gives 85 here, where double arithmetic would round up to 86.
#include "ui/Layout.h"

#include "ui/KorvaneRC.h"

const ULONG LayoutIds[LAYOUT_CONTROLS] = {
    CNR_SCHEDULE, RB_PRINCIPAL, RB_APR,     RB_MONTHS, RB_PAYMENT, EF_PRINCIPAL,
    EF_APR,       SPB_MONTHS,   EF_PAYMENT, DID_OK,    PB_SAVE,    PB_COMPUTE,
};

namespace {

// Truncation toward zero, saturated to the 32-bit range so that no value
// can make the conversion undefined.
LONG Truncate(long double Value) {
  if (!(Value > (long double)-2147483648.0)) {
    return -2147483647 - 1;
  }
  if (!(Value < (long double)2147483647.0)) {
    return 2147483647;
  }
  return (LONG)Value;
}

SWP Cell(long double x, long double y, long double cx, long double cy) {
  SWP Swp = {};
  Swp.fl = SWP_SIZE | SWP_MOVE | SWP_SHOW;
  Swp.x = Truncate(x);
  Swp.y = Truncate(y);
  Swp.cx = Truncate(cx);
  Swp.cy = Truncate(cy);
  Swp.hwndInsertBehind = HWND_TOP;
  return Swp;
}

} // namespace

SWP PlaceDialog(LONG Cx, LONG Cy) {
  SWP Swp = {};
  Swp.x = Truncate((long double)Cx * (long double)0.15);
  Swp.y = Truncate((long double)Cy * (long double)0.15);
  Swp.cx = Truncate((long double)Cx * (long double)0.7);
  Swp.cy = Truncate((long double)Cy * (long double)0.7);
  return Swp;
}

void LayoutControls(LONG X0, LONG Y0, LONG W, LONG H, SWP WindowSize[LAYOUT_CONTROLS]) {
  const long double X = X0, Y = Y0, Wd = W, Ht = H;
  // The table across the full width, under the top band.
  WindowSize[0] = Cell(X, Y, Wd, Ht * (long double)0.86);
  for (int k = 0; k < 4; ++k) {
    long double Left = ((long double)k * (long double)0.2 + (long double)0.01) * Wd + X;
    // Radio buttons in the upper row, each over the field it names.
    WindowSize[1 + k] =
        Cell(Left, Ht * (long double)0.9299999999999999 + Y, Wd * (long double)0.18, Ht * (long double)0.07);
    WindowSize[5 + k] =
        Cell(Left, Ht * (long double)0.888 + Y, Wd * (long double)0.18, Ht * (long double)0.04666666666666667);
  }
  // Exit, Save and Compute stacked upward from the table's top edge.
  for (int k = 0; k < 3; ++k) {
    WindowSize[9 + k] = Cell(Wd * (long double)0.8 + X,
                             ((long double)k * (long double)0.04666666666666667 + (long double)0.86) * Ht + Y,
                             Wd * (long double)0.2, Ht * (long double)0.04666666666666667);
  }
}
