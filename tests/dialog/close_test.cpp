// Exit, the window's close button and Escape all end the modal run.
#include "dialog/gui_harness.h"
#include "platform/pmtest_qt.h"

#include <QTest>

TEST_F(GuiTest, ExitEndsTheDialog) {
  RunDialog([](HWND Dialog) { Click(Dialog, DID_OK); });
  EXPECT_FALSE(StillOpen);
}

TEST_F(GuiTest, CloseButtonEndsTheDialog) {
  // The window manager's close button asks the window to close.
  RunDialog([](HWND Dialog) { PmTestWidget(Dialog)->close(); });
  EXPECT_FALSE(StillOpen);
}

TEST_F(GuiTest, CommandEndsTheDialogWhateverItsSource) {
  RunDialog([](HWND Dialog) { WinSendMsg(Dialog, WM_COMMAND, MPFROMSHORT(DID_OK), nullptr); });
  EXPECT_FALSE(StillOpen);
}

TEST_F(GuiTest, StepsThatLeaveItOpenAreNoticed) {
  RunDialog([](HWND) {});
  EXPECT_TRUE(StillOpen);
}

TEST_F(GuiTest, EscapeEndsTheDialog) {
  RunDialog([](HWND Dialog) { QTest::keyClick(Control(Dialog, EF_PRINCIPAL), Qt::Key_Escape); });
  EXPECT_FALSE(StillOpen);
}
