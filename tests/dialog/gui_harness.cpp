// The GUI tests' harness.
#include "dialog/gui_harness.h"

#include <QAbstractButton>
#include <QLineEdit>
#include <QTableView>
#include <QTest>

#include "loan/schedule.h"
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
  PmSetProgramResources(&ProgramResources);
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

namespace {

void AppendTo(void *Text, const char *Bytes, std::size_t Size) {
  static_cast<std::string *>(Text)->append(Bytes, Size);
}

} // namespace

std::string ExpectedReport(const MORT &Mort, HWND Dialog) {
  std::vector<MORTRECORD> Records((std::size_t)RowCount(Dialog));
  for (std::size_t Index = 0; Index < Records.size(); ++Index) {
    std::vector<std::string> Cells = Row(Dialog, (int)Index);
    Cells[0].copy(Records[Index].Date, sizeof Records[Index].Date - 1);
    for (std::size_t Money = 0; Money + 1 < SCHEDULE_COLUMNS; ++Money) {
      Cells[1 + Money].copy(Records[Index].Money[Money], sizeof Records[Index].Money[Money] - 1);
    }
  }
  std::string Bytes;
  WriteReport(&Mort, ChainRows(Records.data(), Records.size()), NextChainedRow, nullptr, AppendTo, &Bytes);
  return Bytes;
}
