// The dialog's geometry as plain arithmetic: where the dialog sits on the
// screen and where its twelve controls sit inside it. Extended-precision
// products of integers and double fractions, truncated toward zero. May be
// included by ui/ and its tests; makes no window call, only the window
// layer's records and constants are named.
#pragma once

#include "platform/pm.h"

// The number of controls the layout places.
inline constexpr ULONG LAYOUT_CONTROLS = 12;
// Their ids, in the order of the layout's records.
extern const ULONG LayoutIds[LAYOUT_CONTROLS];

// The dialog's place on a screen of Cx by Cy pixels: 15 % in from the
// lower-left corner, 70 % of each side. Sets x, y, cx, cy.
//   640 x 480  -> 95, 71, 447 x 335
//   800 x 600  -> 119, 89, 559 x 419
//   1024 x 768 -> 153, 115, 716 x 537
SWP PlaceDialog(LONG Cx, LONG Cy);

// The controls' places in the inner rectangle X0, Y0, W, H, one record per
// entry of LayoutIds, with fl = SWP_SIZE | SWP_MOVE | SWP_SHOW and
// hwndInsertBehind = HWND_TOP; the caller fills in hwnd.
//   100 x 100:   table 100 x 85; radios 17 x 7 at y 92, x 1, 21, 41, 61;
//                fields 17 x 4 at y 88; buttons 20 x 4 at x 80, y 85, 90, 95
//   1000 x 1000: table 1000 x 859; radios 179 x 70 at y 929; fields 179 x 46
//                at y 888; buttons 200 x 46 at x 800, y 859, 906, 953
void LayoutControls(LONG X0, LONG Y0, LONG W, LONG H, SWP WindowSize[LAYOUT_CONTROLS]);

// PlaceDialog and LayoutControls in the extended arithmetic Ext (Ext80, or
// X87 where the CPU has one; loan/extended.h), which the two above use as
// Extended. For the tests that compare the arithmetics.
template <class Ext> SWP PlaceDialogWith(LONG Cx, LONG Cy);
template <class Ext> void LayoutControlsWith(LONG X0, LONG Y0, LONG W, LONG H, SWP WindowSize[LAYOUT_CONTROLS]);
