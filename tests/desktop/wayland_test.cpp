// The window on a Wayland compositor, natively: the platform is Wayland's
// and the dialog has the size it has everywhere, 70 % of the output's.
// Where it opens is the compositor's choice. Run by wayland_test.sh under
// a headless compositor, which has no keyboard, so nothing is typed;
// skipped without one.
#include <QGuiApplication>
#include <QScreen>
#include <cstdlib>

#include "dialog/gui_harness.h"
#include "platform/pmtest_qt.h"
#include "ui/Layout.h"

namespace {

class WaylandTest : public GuiTest {
protected:
  void BeforeInitialize() override { setenv("QT_QPA_PLATFORM", "wayland", 1); }
  void SetUp() override {
    if (!std::getenv("WAYLAND_DISPLAY")) {
      GTEST_SKIP() << "no Wayland compositor (WAYLAND_DISPLAY is not set)";
    }
    GuiTest::SetUp();
  }
};

} // namespace

TEST_F(WaylandTest, OpensNativelyAtSeventyPercentOfTheOutput) {
  RunDialog([](HWND Dialog) {
    EXPECT_EQ(QGuiApplication::platformName().toStdString(), "wayland");
    QSize Output = QGuiApplication::primaryScreen()->geometry().size();
    QSize Shown = PmTestWidget(Dialog)->size();
    SWP Place = PlaceDialog(Output.width(), Output.height());
    EXPECT_EQ(Shown.width(), Place.cx);
    EXPECT_EQ(Shown.height(), Place.cy);
    EXPECT_NEAR(Shown.width(), Output.width() * 0.7, 1);
    EXPECT_NEAR(Shown.height(), Output.height() * 0.7, 1);
    // Laid out inside that size, the text fitted to it.
    SWP Table;
    WinQueryWindowPos(WinWindowFromID(Dialog, CNR_SCHEDULE), &Table);
    EXPECT_EQ(Table.cx, Place.cx);
  });
}
