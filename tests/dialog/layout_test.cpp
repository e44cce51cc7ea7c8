// Where the dialog and its controls go: the arithmetic alone, and the
// dialog on the offscreen screen.
#include "dialog/gui_harness.h"
#include "platform/pmtest_qt.h"
#include "ui/Layout.h"

namespace {

struct RECT4 {
  LONG x, y, cx, cy;
  bool operator==(const RECT4 &) const = default;
};

RECT4 Of(const SWP &Swp) {
  return {Swp.x, Swp.y, Swp.cx, Swp.cy};
}

void PrintTo(const RECT4 &Rect, std::ostream *Out) {
  *Out << Rect.x << "," << Rect.y << " " << Rect.cx << "x" << Rect.cy;
}

} // namespace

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

TEST_F(GuiTest, DialogCoversSeventyPercentOfScreen) {
  RunDialog([](HWND Dialog) {
    SWP Desktop, Frame;
    WinQueryWindowPos(HWND_DESKTOP, &Desktop);
    WinQueryWindowPos(Dialog, &Frame);
    EXPECT_EQ(Of(Frame), Of(PlaceDialog(Desktop.cx, Desktop.cy)));

    // The system menu sits without size at the client's top-left corner,
    // so the inner rectangle is the whole client area.
    SWP SysMenu;
    WinQueryWindowPos(WinWindowFromID(Dialog, FID_SYSMENU), &SysMenu);
    EXPECT_EQ(Of(SysMenu), (RECT4{0, Frame.cy, 0, 0}));

    SWP Expected[LAYOUT_CONTROLS];
    LayoutControls(0, 0, Frame.cx, Frame.cy, Expected);
    for (ULONG I = 0; I < LAYOUT_CONTROLS; ++I) {
      SCOPED_TRACE(LayoutIds[I]);
      SWP Control;
      WinQueryWindowPos(WinWindowFromID(Dialog, LayoutIds[I]), &Control);
      EXPECT_EQ(Of(Control), Of(Expected[I]));
    }
  });
}

TEST_F(GuiTest, DialogHasFixedSizeAndNoMaximize) {
  RunDialog([](HWND Dialog) {
    QWidget *Frame = PmTestWidget(Dialog);
    EXPECT_EQ(Frame->minimumSize(), Frame->maximumSize());
    Qt::WindowFlags Flags = Frame->windowFlags();
    EXPECT_TRUE(Flags & Qt::WindowTitleHint);
    EXPECT_TRUE(Flags & Qt::WindowCloseButtonHint);
    EXPECT_TRUE(Flags & Qt::WindowMinimizeButtonHint);
    EXPECT_FALSE(Flags & Qt::WindowMaximizeButtonHint);
    EXPECT_FALSE(Flags & Qt::WindowContextHelpButtonHint);
  });
}
