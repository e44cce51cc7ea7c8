// The GUI tests' harness.
#include "dialog/gui_harness.h"

#include <QAbstractButton>
#include <QLineEdit>
#include <QTableView>
#include <QTest>

#include "platform/pmtest.h"
#include "platform/pmtest_qt.h"
#include "report/report.h"

void GuiTest::SetUp() {
  BeforeInitialize();
  hab = WinInitialize(0);
  ASSERT_NE(hab, NULLHANDLE);
  hmq = WinCreateMsgQueue(hab, 0);
  ASSERT_NE(hmq, NULLHANDLE);
  PmTestReset();
  Mort.hab = hab;
  Initialize(&Mort);
}

void GuiTest::TearDown() {
  PmTestReset();
  WinDestroyMsgQueue(hmq);
  WinTerminate(hab);
}

ULONG GuiTest::RunDialog(const std::function<void(HWND)> &Steps, PFNWP Proc) {
  StillOpen = false;
  PmTestOnDialogShown([this, &Steps](HWND Dialog) {
    // The person's window is the active one, so keys go where focus is.
    QWidget *Frame = PmTestWidget(Dialog);
    Frame->activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(Frame));
    Steps(Dialog);
    StillOpen = Frame && Frame->isVisible();
    if (StillOpen) {
      WinSendMsg(Dialog, WM_CLOSE, nullptr, nullptr);
    }
  });
  return WinDlgBox(HWND_DESKTOP, HWND_DESKTOP, Proc, NULLHANDLE, DLG_MAIN, &Mort);
}

QWidget *Control(HWND Dialog, ULONG Id) {
  return PmTestWidget(WinWindowFromID(Dialog, Id));
}

void TypeInto(HWND Dialog, ULONG Id, const std::string &Text) {
  QWidget *Field = Control(Dialog, Id);
  Field->setFocus();
  QTest::keyClick(Field, Qt::Key_A, Qt::ControlModifier);
  QTest::keyClick(Field, Qt::Key_Delete);
  QTest::keyClicks(Field, QString::fromStdString(Text));
}

void Click(HWND Dialog, ULONG Id) {
  QTest::mouseClick(Control(Dialog, Id), Qt::LeftButton);
}

void ComputeWith(HWND Dialog, const char *Principal, const char *APR, const char *Payment, ULONG RadioId) {
  TypeInto(Dialog, EF_PRINCIPAL, Principal);
  TypeInto(Dialog, EF_APR, APR);
  TypeInto(Dialog, EF_PAYMENT, Payment);
  Click(Dialog, RadioId);
  Click(Dialog, PB_COMPUTE);
}

QTableView *Table(HWND Dialog) {
  return ControlAs<QTableView>(Dialog, CNR_SCHEDULE);
}

int RowCount(HWND Dialog) {
  return Table(Dialog)->model()->rowCount();
}

std::string Cell(HWND Dialog, int RowIndex, int Column) {
  QAbstractItemModel *Model = Table(Dialog)->model();
  return Model->data(Model->index(RowIndex, Column)).toString().toStdString();
}

std::vector<std::string> Row(HWND Dialog, int RowIndex) {
  std::vector<std::string> Cells;
  for (int Column = 0; Column < Table(Dialog)->model()->columnCount(); ++Column) {
    Cells.push_back(Cell(Dialog, RowIndex, Column));
  }
  return Cells;
}

std::vector<std::string> Titles(HWND Dialog) {
  QAbstractItemModel *Model = Table(Dialog)->model();
  std::vector<std::string> Names;
  for (int Column = 0; Column < Model->columnCount(); ++Column) {
    Names.push_back(Model->headerData(Column, Qt::Horizontal).toString().toStdString());
  }
  return Names;
}

std::string FieldText(HWND Dialog, ULONG Id) {
  return ControlAs<QLineEdit>(Dialog, Id)->text().toStdString();
}

std::string ExpectedReport(const MORT &Mort, HWND Dialog) {
  char Head[REPORT_HEAD_MAX];
  std::string Bytes(Head, FormatReportHead(&Mort, Head));
  for (int Index = 0; Index < RowCount(Dialog); ++Index) {
    MORTRECORD Record = {};
    std::vector<std::string> Cells = Row(Dialog, Index);
    Cells[0].copy(Record.Date, sizeof Record.Date - 1);
    for (int Money = 0; Money < 4; ++Money) {
      Cells[1 + Money].copy(Record.Money[Money], sizeof Record.Money[Money] - 1);
    }
    char Line[REPORT_ROW_MAX];
    Bytes.append(Line, FormatReportRow(&Record, Line));
  }
  return Bytes;
}
