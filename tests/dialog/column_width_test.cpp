// Every figure of a schedule is shown whole: each column is as wide as its
// widest text anywhere in the schedule, not only on the first page, and as
// its title; and a person can still widen a column by dragging.
#include <QHeaderView>
#include <QTableView>
#include <QTest>

#include "dialog/gui_harness.h"

namespace {

// The columns the view would need for a cell or a title to show unelided.
void ExpectEveryTextFits(HWND Dialog) {
  QTableView *View = Table(Dialog);
  QHeaderView *Header = View->horizontalHeader();
  QAbstractItemModel *Model = View->model();
  for (int Column = 0; Column < Model->columnCount(); ++Column) {
    SCOPED_TRACE(testing::Message() << "column " << Column);
    EXPECT_LE(Header->sectionSizeHint(Column), View->columnWidth(Column));
    int Widest = 0;
    for (int RowIndex = 0; RowIndex < Model->rowCount(); ++RowIndex) {
      Widest = std::max(Widest, View->sizeHintForIndex(Model->index(RowIndex, Column)).width());
    }
    EXPECT_LE(Widest, View->columnWidth(Column));
  }
}

} // namespace

TEST_F(GuiTest, ColumnsHoldTheWidestTextOfTheWholeSchedule) {
  struct CASE {
    const char *Name;
    const char *Principal, *APR, *Months;
  };
  const CASE Cases[] = {
      {"large principal, 480 months", "50000000",                     "6",     "480"},
      {"negative amounts",            "-99999999999999999999",        "24",    "480"},
      {"longest amount texts",        "-100000000000000000000000000", "0.001", "480"},
      {"amounts too long to show",    "-1e40",                        "6",     "12" },
      {"widths shrink again",         "1000",                         "1",     "12" },
  };
  RunDialog([&Cases](HWND Dialog) {
    for (const CASE &Case : Cases) {
      SCOPED_TRACE(Case.Name);
      TypeInto(Dialog, SPB_MONTHS, Case.Months);
      ComputeWith(Dialog, Case.Principal, Case.APR, "", RB_PAYMENT);
      ASSERT_GT(RowCount(Dialog), 0);
      ExpectEveryTextFits(Dialog);
    }
  });
}

TEST_F(GuiTest, LastRowsOfALongScheduleAreNotCut) {
  RunDialog([](HWND Dialog) {
    // The widest amounts of this schedule lie near its end, far below the
    // first page.
    TypeInto(Dialog, SPB_MONTHS, "480");
    ComputeWith(Dialog, "50000000", "6", "", RB_PAYMENT);
    QTableView *View = Table(Dialog);
    int Total = 4;
    QModelIndex Last = View->model()->index(RowCount(Dialog) - 1, Total);
    EXPECT_LE(View->sizeHintForIndex(Last).width(), View->columnWidth(Total));
    EXPECT_GT(View->sizeHintForIndex(Last).width(), View->sizeHintForIndex(View->model()->index(0, Total)).width());
  });
}

TEST_F(GuiTest, DraggingATitleBorderWidensItsColumn) {
  RunDialog([](HWND Dialog) {
    ComputeWith(Dialog, "100000", "6", "", RB_PAYMENT);
    QTableView *View = Table(Dialog);
    QHeaderView *Header = View->horizontalHeader();
    int Column = 1;
    int Before = View->columnWidth(Column);
    // Press on the border at the column's right edge and drag 40 pixels right.
    QPoint Border(Header->sectionViewportPosition(Column) + Before - 1, Header->height() / 2);
    QTest::mousePress(Header->viewport(), Qt::LeftButton, Qt::NoModifier, Border);
    QTest::mouseMove(Header->viewport(), Border + QPoint(40, 0));
    QTest::mouseRelease(Header->viewport(), Qt::LeftButton, Qt::NoModifier, Border + QPoint(40, 0));
    EXPECT_EQ(View->columnWidth(Column), Before + 40);
  });
}
