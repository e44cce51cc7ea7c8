// The window layer's hook runs the body from inside the dialog's modal loop,
// once the dialog is initialised and visible; the body then ends the dialog
// as the Exit button would.
#include "bench/dialog_host.h"

#include "bench/check.h"
#include "platform/pmtest.h"
#include "platform/pmtest_qt.h"
#include "ui/Dialogs.h"
#include "ui/KorvaneRC.h"

#include <QAbstractItemView>
#include <QCoreApplication>
#include <QWidget>

#include <clocale>
#include <cstdio>
#include <cstdlib>

namespace {

PMORT ShownRecord = nullptr;

} // namespace

int RunInMainDialog(void (*Body)(PMORT Mort)) {
  setenv("QT_QPA_PLATFORM", "offscreen", 1);
  MORT Mort = {};
  Mort.hab = WinInitialize(0);
  HMQ Hmq = Mort.hab == NULLHANDLE ? NULLHANDLE : WinCreateMsgQueue(Mort.hab, 0);
  if (Hmq == NULLHANDLE) {
    if (Mort.hab != NULLHANDLE)
      WinTerminate(Mort.hab);
    std::fprintf(stderr, "korvane-bench: the window system could not be set up\n");
    return 1;
  }
  // The application object takes the locale from the environment; the
  // library conversions ours are compared with need the C locale's point.
  std::setlocale(LC_ALL, "C");
  Initialize(&Mort);
  PmTestOnDialogShown([&Mort, Body](HWND Dlg) {
    // The radio button selection that initialisation posted comes first.
    QCoreApplication::processEvents();
    ShownRecord = &Mort;
    Body(&Mort);
    ShownRecord = nullptr;
    WinSendMsg(Dlg, WM_CLOSE, nullptr, nullptr);
  });
  PmSetProgramResources(&ProgramResources);
  WinDlgBox(HWND_DESKTOP, HWND_DESKTOP, MainDlgProc, NULLHANDLE, DLG_MAIN, &Mort);
  WinDestroyMsgQueue(Hmq);
  WinTerminate(Mort.hab);
  return 0;
}

PMORT ShownDialogRecord() {
  Require(ShownRecord != nullptr, "the main dialog is shown");
  return ShownRecord;
}

QAbstractItemView *ShownTableView() {
  QWidget *Table = PmTestWidget(WinWindowFromID(ShownDialogRecord()->hwndFrame, CNR_SCHEDULE));
  auto *View = qobject_cast<QAbstractItemView *>(Table);
  if (View == nullptr && Table != nullptr)
    View = Table->findChild<QAbstractItemView *>();
  Require(View != nullptr && View->model() != nullptr, "the dialog's table has a view");
  return View;
}
