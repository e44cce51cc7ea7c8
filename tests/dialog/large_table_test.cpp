// The longest schedule the table holds: 65,535 rows, inserted at once and
// scrolled to the end.
#include <QScrollBar>
#include <QSpinBox>
#include <QTableView>

#include "dialog/gui_harness.h"

TEST_F(GuiTest, LongestScheduleShowsAndScrollsToLastRow) {
  struct CASE {
    const char *Principal;
    const char *LastPrincipalPart;
  };
  const CASE Cases[] = {
      {"65535",  "1.00"}, // exactly the most rows
      {"100000", "1.00"}, // 100000 months: capped at the most rows
  };
  RunDialog([&Cases](HWND Dialog) {
    for (const CASE &Case : Cases) {
      SCOPED_TRACE(Case.Principal);
      ComputeWith(Dialog, Case.Principal, "0", "1", RB_MONTHS);
      ASSERT_EQ(RowCount(Dialog), 65535);
      // The spin button shows as much of the count as it can.
      EXPECT_EQ(ControlAs<QSpinBox>(Dialog, SPB_MONTHS)->value(), 480);
      QTableView *View = Table(Dialog);
      View->scrollToBottom();
      EXPECT_EQ(View->verticalScrollBar()->value(), View->verticalScrollBar()->maximum());
      EXPECT_EQ(View->rowAt(View->viewport()->height() - 1), 65534);
      EXPECT_EQ(Cell(Dialog, 65534, 1), Case.LastPrincipalPart);
      EXPECT_EQ(Cell(Dialog, 0, 3), std::to_string(std::stoi(Case.Principal) - 1) + ".00");
    }
  });
}
