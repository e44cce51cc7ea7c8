// Replacing the schedule in the real dialog's table: remove the old rows,
// allocate, fill and insert 65535 new ones, and paint the view once, all
// through the dialog's own ShowSchedule.
#include "bench/check.h"
#include "bench/dialog_host.h"
#include "bench/loans.h"

#include "ui/Dialogs.h"
#include "ui/KorvaneRC.h"

#include <benchmark/benchmark.h>

#include <QAbstractItemModel>
#include <QAbstractItemView>
#include <QCoreApplication>
#include <QEvent>
#include <QObject>

#include <cstdint>

namespace {

// Counts the paints of the table's view, so that each timed fill is known
// to have reached the screen.
class PaintCounter : public QObject {
public:
  int Paints = 0;

protected:
  bool eventFilter(QObject *Watched, QEvent *Event) override {
    if (Event->type() == QEvent::Paint)
      ++Paints;
    return QObject::eventFilter(Watched, Event);
  }
};

// Lets the view lay itself out and paint, as it would once the dialog's
// command returns; paints directly should the view have deferred it.
void PaintView(QAbstractItemView *View, const PaintCounter &Counter) {
  int Before = Counter.Paints;
  QCoreApplication::processEvents();
  if (Counter.Paints == Before)
    View->viewport()->repaint();
}

// Walks the table's rows as the report writer does and checks the count and
// the last row; then reads the last row's cells back from the view itself.
void CheckTable(HWND Dlg, QAbstractItemView *View, const BenchLoan &Bench) {
  auto *Row = (PMORTRECORD)PVOIDFROMMR(
      WinSendDlgItemMsg(Dlg, CNR_SCHEDULE, CM_QUERYRECORD, nullptr, MPFROM2SHORT(CMA_FIRST, CMA_ITEMORDER)));
  Require(Row != nullptr, "the table holds rows");
  RequireRow(*Row, Bench.First, "first row of the table");
  LONG Count = 1;
  for (;;) {
    auto *Next = (PMORTRECORD)PVOIDFROMMR(
        WinSendDlgItemMsg(Dlg, CNR_SCHEDULE, CM_QUERYRECORD, MPFROMP(Row), MPFROM2SHORT(CMA_NEXT, CMA_ITEMORDER)));
    if (Next == nullptr)
      break;
    Row = Next;
    ++Count;
  }
  Require(Count == Bench.Rows, "the table holds every row");
  RequireRow(*Row, Bench.Last, "last row of the table");

  const QAbstractItemModel *Model = View->model();
  Require(Model->rowCount() == Bench.Rows, "the view shows every row");
  const char *LastCells[] = {Bench.Last.Date, Bench.Last.Principal, Bench.Last.Interest, Bench.Last.Remaining,
                             Bench.Last.Total};
  for (int Column = 0; Column < (int)SCHEDULE_COLUMNS; ++Column) {
    QString Cell = Model->index(Bench.Rows - 1, Column).data().toString();
    RequireText(Cell.toLatin1().constData(), LastCells[Column], "last row as the view shows it");
  }
}

void BM_TableFill(benchmark::State &State) {
  PMORT Mort = ShownDialogRecord();
  HWND Dlg = Mort->hwndFrame;
  BenchLoan Bench = SolvedLoan((LONG)State.range(0));
  QAbstractItemView *View = ShownTableView();
  PaintCounter Counter;
  View->viewport()->installEventFilter(&Counter);

  ShowSchedule(Mort, &Bench.Loan, BENCH_START);
  PaintView(View, Counter);
  CheckTable(Dlg, View, Bench);

  for (auto _ : State) {
    ShowSchedule(Mort, &Bench.Loan, BENCH_START);
    PaintView(View, Counter);
  }
  View->viewport()->removeEventFilter(&Counter);
  State.SetItemsProcessed((std::int64_t)State.iterations() * Bench.Rows);
}

} // namespace

BENCHMARK(BM_TableFill)->Arg(SCHEDULE_ROWS_MAX)->Unit(benchmark::kMillisecond);
