// The peak resident size (VmHWM) is read from the kernel's status file of
// this process. The dialog is shown and idle first; then the inputs of a
// months-mode loan that needs 100000 payments are typed, the Compute button
// is clicked, and the table paints its 65535 rows.
#include "bench/memory_mode.h"

#include "bench/check.h"
#include "bench/dialog_host.h"

#include "loan/schedule.h"
#include "platform/pmtest_qt.h"
#include "ui/KorvaneRC.h"

#include <QAbstractButton>
#include <QAbstractItemModel>
#include <QAbstractItemView>
#include <QCoreApplication>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

long PeakKiB() {
  std::FILE *Status = std::fopen("/proc/self/status", "r");
  Require(Status != nullptr, "the process status can be read");
  char Line[256];
  long KiB = -1;
  while (KiB < 0 && std::fgets(Line, sizeof Line, Status) != nullptr)
    if (std::strncmp(Line, "VmHWM:", 6) == 0)
      KiB = std::strtol(Line + 6, nullptr, 10);
  std::fclose(Status);
  Require(KiB > 0, "the process status names its peak resident size");
  return KiB;
}

void ComputeLongSchedule(PMORT Mort) {
  QCoreApplication::processEvents();
  long Idle = PeakKiB();

  HWND Dlg = Mort->hwndFrame;
  WinSendDlgItemMsg(Dlg, RB_MONTHS, BM_SETCHECK, MPFROMSHORT(1), nullptr);
  WinSetDlgItemText(Dlg, EF_PRINCIPAL, "100000");
  WinSetDlgItemText(Dlg, EF_APR, "0");
  WinSetDlgItemText(Dlg, EF_PAYMENT, "1");
  auto *Compute = qobject_cast<QAbstractButton *>(PmTestWidget(WinWindowFromID(Dlg, PB_COMPUTE)));
  Require(Compute != nullptr, "the dialog has a Compute button");
  Compute->click();
  QCoreApplication::processEvents();

  Require(ShownTableView()->model()->rowCount() == SCHEDULE_ROWS_MAX, "the computation filled 65535 rows");
  long Peak = PeakKiB();
  std::printf("memory: idle_kib=%ld peak_kib=%ld growth_kib=%ld\n", Idle, Peak, Peak - Idle);
}

} // namespace

int MeasureScheduleMemory() {
  return RunInMainDialog(ComputeLongSchedule);
}
