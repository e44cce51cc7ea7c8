// Every text fits its control on every screen: the dialog is laid out as on
// screens from 640 x 400 to 3840 x 2160, at scale factors 1, 1.5 and 2, and
// each control's text is measured with the font the dialog chose against
// the room the control's style gives it. The rectangles stay the layout's.
#include <QAbstractButton>
#include <QApplication>
#include <QFontInfo>
#include <QHeaderView>
#include <QLineEdit>
#include <QSpinBox>
#include <QStyleOption>
#include <QTableView>

#include "dialog/gui_harness.h"
#include "platform/pmtest_qt.h"
#include "ui/Layout.h"

namespace {

struct SCREEN {
  LONG Cx, Cy;
};

// 640 x 400 is what a 1280 x 800 screen offers at a scale factor of 2.
const SCREEN Screens[] = {
    {640,  400 },
    {640,  480 },
    {1024, 768 },
    {1920, 1080},
    {3840, 2160},
};

// Lays the dialog out as on a screen of that size: placed, then Resize.
void LayOutAs(PMORT Mort, const SCREEN &Screen) {
  SWP Place = PlaceDialog(Screen.Cx, Screen.Cy);
  WinSetWindowPos(Mort->hwndFrame, HWND_TOP, Place.x, Place.y, Place.cx, Place.cy, SWP_MOVE | SWP_SIZE);
  Resize(Mort);
}

QRect ButtonRoom(QAbstractButton *Button, QStyle::SubElement Element) {
  QStyleOptionButton Option;
  Option.initFrom(Button);
  Option.rect = Button->rect();
  Option.text = Button->text();
  return Button->style()->subElementRect(Element, &Option, Button);
}

// Where a line edit draws its text: inside its frame, two pixels in from
// either side.
QRect EditRoom(QLineEdit *Field) {
  QStyleOptionFrame Option;
  Option.initFrom(Field);
  Option.rect = Field->rect();
  Option.lineWidth = Field->hasFrame() ? Field->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &Option, Field) : 0;
  return Field->style()->subElementRect(QStyle::SE_LineEditContents, &Option, Field).adjusted(2, 0, -2, 0);
}

void ExpectFits(const QWidget *Widget, const QString &Text, const QRect &Room) {
  SCOPED_TRACE(Text.toStdString());
  QFontMetrics Metrics(Widget->font());
  EXPECT_LE(Metrics.horizontalAdvance(Text), Room.width());
  EXPECT_LE(Metrics.height(), Room.height());
}

void ExpectEveryTextFits(HWND Dialog) {
  for (ULONG Id : {ULONG(RB_PRINCIPAL), ULONG(RB_APR), ULONG(RB_MONTHS), ULONG(RB_PAYMENT)}) {
    auto *Radio = ControlAs<QAbstractButton>(Dialog, Id);
    ExpectFits(Radio, Radio->text(), ButtonRoom(Radio, QStyle::SE_RadioButtonContents));
  }
  for (ULONG Id : {ULONG(PB_COMPUTE), ULONG(PB_SAVE), ULONG(DID_OK)}) {
    auto *Button = ControlAs<QAbstractButton>(Dialog, Id);
    ExpectFits(Button, Button->text(), ButtonRoom(Button, QStyle::SE_PushButtonContents));
  }
  for (ULONG Id : {ULONG(EF_PRINCIPAL), ULONG(EF_APR), ULONG(EF_PAYMENT)}) {
    auto *Field = ControlAs<QLineEdit>(Dialog, Id);
    ExpectFits(Field, Field->text(), EditRoom(Field));
  }
  auto *Spin = ControlAs<QSpinBox>(Dialog, SPB_MONTHS);
  for (const char *Text : {"0", "360", "480"}) {
    ExpectFits(Spin, QString::fromLatin1(Text), EditRoom(Spin->findChild<QLineEdit *>()));
  }
  QHeaderView *Header = Table(Dialog)->horizontalHeader();
  QFontMetrics Metrics(Header->font());
  EXPECT_LE(Metrics.height(), Header->height());
  for (int Column = 0; Column < Header->count(); ++Column) {
    SCOPED_TRACE(Column);
    QString Title = Header->model()->headerData(Column, Qt::Horizontal).toString();
    EXPECT_LE(Metrics.horizontalAdvance(Title), Header->sectionSize(Column));
  }
}

void ExpectLayoutRectangles(HWND Dialog, const SCREEN &Screen) {
  SWP Place = PlaceDialog(Screen.Cx, Screen.Cy);
  SWP Expected[LAYOUT_CONTROLS];
  LayoutControls(0, 0, Place.cx, Place.cy, Expected);
  for (ULONG I = 0; I < LAYOUT_CONTROLS; ++I) {
    SCOPED_TRACE(LayoutIds[I]);
    SWP Control;
    WinQueryWindowPos(WinWindowFromID(Dialog, LayoutIds[I]), &Control);
    EXPECT_EQ(Control.x, Expected[I].x);
    EXPECT_EQ(Control.y, Expected[I].y);
    EXPECT_EQ(Control.cx, Expected[I].cx);
    EXPECT_EQ(Control.cy, Expected[I].cy);
  }
}

// The dialog's suite at one scale factor, which the toolkit reads when it
// starts.
struct SCALE {
  const char *Text;
  double Ratio;
};

void PrintTo(const SCALE &Scale, std::ostream *Out) {
  *Out << "scale " << Scale.Text;
}

class FitTest : public GuiTest, public testing::WithParamInterface<SCALE> {
protected:
  void BeforeInitialize() override { setenv("QT_SCALE_FACTOR", GetParam().Text, 1); }
  void TearDown() override {
    GuiTest::TearDown();
    unsetenv("QT_SCALE_FACTOR");
  }
};

} // namespace

TEST_P(FitTest, EveryTextFitsItsControlOnEveryScreen) {
  RunDialog([this](HWND Dialog) {
    EXPECT_DOUBLE_EQ(PmTestWidget(Dialog)->devicePixelRatioF(), GetParam().Ratio);
    for (const SCREEN &Screen : Screens) {
      SCOPED_TRACE(testing::Message() << Screen.Cx << " x " << Screen.Cy);
      LayOutAs(&Mort, Screen);
      ComputeWith(Dialog, "100000", "6", "", RB_PAYMENT);
      ExpectLayoutRectangles(Dialog, Screen);
      ExpectEveryTextFits(Dialog);
    }
  });
}

TEST_P(FitTest, TextIsTheDesktopsWhereItFitsAndGrowsWithLargeControls) {
  RunDialog([this](HWND Dialog) {
    int Desktop = QFontInfo(QApplication::font()).pixelSize();
    QWidget *Field = Control(Dialog, EF_PRINCIPAL);
    LayOutAs(&Mort, {1024, 768});
    EXPECT_EQ(QFontInfo(Field->font()).pixelSize(), Desktop);
    EXPECT_EQ(Field->font().family(), QApplication::font().family());
    // On large screens a line of text fills about half of a field.
    for (SCREEN Screen : {
             SCREEN{1920, 1080},
             SCREEN{3840, 2160}
    }) {
      SCOPED_TRACE(Screen.Cx);
      LayOutAs(&Mort, Screen);
      EXPECT_GE(QFontMetrics(Field->font()).height(), Field->height() / 2 - 1);
      EXPECT_GE(QFontInfo(Field->font()).pixelSize(), Desktop);
    }
    LayOutAs(&Mort, {640, 480});
    EXPECT_LE(QFontInfo(Field->font()).pixelSize(), Desktop);
  });
}

TEST_P(FitTest, TinyScreensKeepTheLayoutAndAReadableFloor) {
  RunDialog([this](HWND Dialog) {
    for (SCREEN Screen : {
             SCREEN{320, 240},
             SCREEN{160, 120},
             SCREEN{20,  20 }
    }) {
      SCOPED_TRACE(Screen.Cx);
      LayOutAs(&Mort, Screen);
      ComputeWith(Dialog, "100000", "6", "", RB_PAYMENT);
      ExpectLayoutRectangles(Dialog, Screen);
      EXPECT_GE(QFontInfo(Control(Dialog, RB_MONTHS)->font()).pixelSize(), 6);
    }
  });
}

INSTANTIATE_TEST_SUITE_P(ScaleFactors, FitTest, testing::Values(SCALE{"1", 1.0}, SCALE{"1.5", 1.5}, SCALE{"2", 2.0}),
                         [](const auto &Info) {
                           std::string Name = std::string("Scale") + Info.param.Text;
                           std::replace(Name.begin(), Name.end(), '.', '_');
                           return Name;
                         });
