// Where the real dialog and its controls go on the offscreen screen, and
// the frame a person can neither resize nor maximize.
#include "dialog/gui_harness.h"
#include "dialog/layout_rect.h"
#include "platform/pmtest_qt.h"
#include "ui/Layout.h"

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
