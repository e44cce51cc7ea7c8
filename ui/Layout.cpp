// Placement and proportional layout. Every cell is one extended-precision
// expression from the integers and the double fractions, and only its final
// value is truncated: the doubles lie below their decimals, so 100 x 0.86
// gives 85 here, where double arithmetic would round up to 86.
#include "ui/Layout.h"

#include "loan/extended.h"
#include "ui/KorvaneRC.h"

const ULONG LayoutIds[LAYOUT_CONTROLS] = {
    CNR_SCHEDULE, RB_PRINCIPAL, RB_APR,     RB_MONTHS, RB_PAYMENT, EF_PRINCIPAL,
    EF_APR,       SPB_MONTHS,   EF_PAYMENT, DID_OK,    PB_SAVE,    PB_COMPUTE,
};

namespace {

// Truncation toward zero, saturated to the 32-bit range so that no value
// can make the conversion undefined.
template <class Ext> LONG Truncate32(Ext Value) {
  if (!(Value > -2147483648.0)) {
    return -2147483647 - 1;
  }
  if (!(Value < 2147483647.0)) {
    return 2147483647;
  }
  return (LONG)Truncate(Value);
}

template <class Ext> SWP Cell(Ext x, Ext y, Ext cx, Ext cy) {
  SWP Swp = {};
  Swp.fl = SWP_SIZE | SWP_MOVE | SWP_SHOW;
  Swp.x = Truncate32(x);
  Swp.y = Truncate32(y);
  Swp.cx = Truncate32(cx);
  Swp.cy = Truncate32(cy);
  Swp.hwndInsertBehind = HWND_TOP;
  return Swp;
}

} // namespace

template <class Ext> SWP PlaceDialogWith(LONG Cx, LONG Cy) {
  SWP Swp = {};
  Swp.x = Truncate32(WidenInteger<Ext>(Cx) * 0.15);
  Swp.y = Truncate32(WidenInteger<Ext>(Cy) * 0.15);
  Swp.cx = Truncate32(WidenInteger<Ext>(Cx) * 0.7);
  Swp.cy = Truncate32(WidenInteger<Ext>(Cy) * 0.7);
  return Swp;
}

template <class Ext> void LayoutControlsWith(LONG X0, LONG Y0, LONG W, LONG H, SWP WindowSize[LAYOUT_CONTROLS]) {
  const Ext X = WidenInteger<Ext>(X0), Y = WidenInteger<Ext>(Y0), Wd = WidenInteger<Ext>(W), Ht = WidenInteger<Ext>(H);
  // The table across the full width, under the top band.
  WindowSize[0] = Cell(X, Y, Wd, Ht * 0.86);
  for (int k = 0; k < 4; ++k) {
    Ext Left = (WidenInteger<Ext>(k) * 0.2 + 0.01) * Wd + X;
    // Radio buttons in the upper row, each over the field it names.
    WindowSize[1 + k] = Cell(Left, Ht * 0.9299999999999999 + Y, Wd * 0.18, Ht * 0.07);
    WindowSize[5 + k] = Cell(Left, Ht * 0.888 + Y, Wd * 0.18, Ht * 0.04666666666666667);
  }
  // Exit, Save and Compute stacked upward from the table's top edge.
  for (int k = 0; k < 3; ++k) {
    WindowSize[9 + k] = Cell(Wd * 0.8 + X, (WidenInteger<Ext>(k) * 0.04666666666666667 + 0.86) * Ht + Y, Wd * 0.2,
                             Ht * 0.04666666666666667);
  }
}

template SWP PlaceDialogWith<Ext80>(LONG, LONG);
template void LayoutControlsWith<Ext80>(LONG, LONG, LONG, LONG, SWP[LAYOUT_CONTROLS]);
#ifdef KORVANE_HAS_X87
template SWP PlaceDialogWith<X87>(LONG, LONG);
template void LayoutControlsWith<X87>(LONG, LONG, LONG, LONG, SWP[LAYOUT_CONTROLS]);
#endif

SWP PlaceDialog(LONG Cx, LONG Cy) {
  return PlaceDialogWith<Extended>(Cx, Cy);
}

void LayoutControls(LONG X0, LONG Y0, LONG W, LONG H, SWP WindowSize[LAYOUT_CONTROLS]) {
  LayoutControlsWith<Extended>(X0, Y0, W, H, WindowSize);
}
