// The layout's arithmetic alone: where the dialog sits on a screen and where
// its twelve controls sit inside it. Needs no toolkit and no display.
#include "loan/extended.h"
#include "ui/Layout.h"

#include <gtest/gtest.h>

#include "dialog/layout_rect.h"

namespace {

TEST(Layout, PlacesDialogAtSeventyPercentCentred) {
  struct CASE {
    LONG Cx, Cy;
    RECT4 Place;
  };
  const CASE Cases[] = {
      {640,  480, {95, 71, 447, 335}  }, // not 96, 72, 448, 336
      {800,  600, {119, 89, 559, 419} },
      {1024, 768, {153, 115, 716, 537}},
  };
  for (const CASE &Case : Cases) {
    SCOPED_TRACE(Case.Cx);
    EXPECT_EQ(Of(PlaceDialog(Case.Cx, Case.Cy)), Case.Place);
  }
}

TEST(Layout, TruncatesExtendedProducts) {
  struct CASE {
    LONG Size;
    RECT4 Cells[LAYOUT_CONTROLS];
  };
  const CASE Cases[] = {
      {100,
       {{0, 0, 100, 85},
        {1, 92, 17, 7},
        {21, 92, 17, 7},
        {41, 92, 17, 7},
        {61, 92, 17, 7},
        {1, 88, 17, 4},
        {21, 88, 17, 4},
        {41, 88, 17, 4},
        {61, 88, 17, 4},
        {80, 85, 20, 4},
        {80, 90, 20, 4},
        {80, 95, 20, 4}}    },
      {1000,
       {{0, 0, 1000, 859},
        {10, 929, 179, 70},
        {210, 929, 179, 70},
        {410, 929, 179, 70},
        {610, 929, 179, 70},
        {10, 888, 179, 46},
        {210, 888, 179, 46},
        {410, 888, 179, 46},
        {610, 888, 179, 46},
        {800, 859, 200, 46},
        {800, 906, 200, 46},
        {800, 953, 200, 46}}},
  };
  for (const CASE &Case : Cases) {
    SWP WindowSize[LAYOUT_CONTROLS];
    LayoutControls(0, 0, Case.Size, Case.Size, WindowSize);
    for (ULONG I = 0; I < LAYOUT_CONTROLS; ++I) {
      SCOPED_TRACE(testing::Message() << Case.Size << " entry " << I);
      EXPECT_EQ(Of(WindowSize[I]), Case.Cells[I]);
      EXPECT_EQ(WindowSize[I].fl, ULONG(SWP_SIZE | SWP_MOVE | SWP_SHOW));
    }
  }
}

TEST(Layout, ExtremeSizesStayInRange) {
  SWP WindowSize[LAYOUT_CONTROLS];
  LayoutControls(2147483647, 2147483647, 2147483647, 2147483647, WindowSize);
  EXPECT_EQ(WindowSize[1].y, 2147483647);
  LayoutControls(0, 0, -100, -100, WindowSize);
  EXPECT_EQ(WindowSize[0].cy, -85);
}

#ifdef KORVANE_HAS_X87
// Ext80 and the x87 unit place every control alike, on every screen and
// inner rectangle from a dot to beyond any display.
TEST(Layout, ArithmeticsGiveTheSameRectangles) {
  for (LONG Size = -50; Size <= 5000; Size += 7) {
    SCOPED_TRACE(Size);
    ASSERT_EQ(Of(PlaceDialogWith<Ext80>(Size, Size + 3)), Of(PlaceDialogWith<X87>(Size, Size + 3)));
    SWP Ours[LAYOUT_CONTROLS], Theirs[LAYOUT_CONTROLS];
    LayoutControlsWith<Ext80>(Size % 13, Size % 17, Size, Size / 2 + 31, Ours);
    LayoutControlsWith<X87>(Size % 13, Size % 17, Size, Size / 2 + 31, Theirs);
    for (ULONG I = 0; I < LAYOUT_CONTROLS; ++I)
      ASSERT_EQ(Of(Ours[I]), Of(Theirs[I])) << "control " << I;
  }
  for (LONG Edge : {2147483647, -2147483647 - 1, 0, -100}) {
    SCOPED_TRACE(Edge);
    SWP Ours[LAYOUT_CONTROLS], Theirs[LAYOUT_CONTROLS];
    LayoutControlsWith<Ext80>(Edge, Edge, Edge, Edge, Ours);
    LayoutControlsWith<X87>(Edge, Edge, Edge, Edge, Theirs);
    for (ULONG I = 0; I < LAYOUT_CONTROLS; ++I)
      ASSERT_EQ(Of(Ours[I]), Of(Theirs[I])) << "control " << I;
  }
}
#endif

} // namespace
