// The dialog is run by the window layer's modal loop; a zero-delay timer,
// armed before the loop starts, waits there until the dialog is visible and
// its posted initialisation has been handled, then runs the body.
#include "bench/dialog_host.h"

#include "bench/check.h"
#include "ui/Dialogs.h"
#include "ui/KorvaneRC.h"

#include <QApplication>
#include <QTimer>
#include <QWidget>

#include <clocale>
#include <cstdlib>

namespace {

// Enough turns of the event loop for any dialog to appear, yet no hang.
constexpr int SHOW_TRIES_MAX = 10000;

PMORT ShownRecord = nullptr;

void RunWhenShown(PMORT Mort, void (*Body)(PMORT), int Tries) {
  QWidget *Dialog = QApplication::activeModalWidget();
  if (Mort->hwndFrame == NULLHANDLE || Dialog == nullptr || !Dialog->isVisible()) {
    Require(Tries < SHOW_TRIES_MAX, "the main dialog appears");
    QTimer::singleShot(0, [=] { RunWhenShown(Mort, Body, Tries + 1); });
    return;
  }
  QCoreApplication::processEvents();
  ShownRecord = Mort;
  Body(Mort);
  ShownRecord = nullptr;
  WinSendMsg(Mort->hwndFrame, WM_CLOSE, nullptr, nullptr);
}

} // namespace

int RunInMainDialog(void (*Body)(PMORT Mort)) {
  setenv("QT_QPA_PLATFORM", "offscreen", 1);
  MORT Mort = {};
  Mort.hab = WinInitialize(0);
  if (Mort.hab == NULLHANDLE)
    return 1;
  HMQ Hmq = WinCreateMsgQueue(Mort.hab, 0);
  if (Hmq == NULLHANDLE) {
    WinTerminate(Mort.hab);
    return 1;
  }
  // The application object takes the locale from the environment; the
  // library conversions it is compared with need the C locale's point.
  std::setlocale(LC_ALL, "C");
  Initialize(&Mort);
  QTimer::singleShot(0, [&Mort, Body] { RunWhenShown(&Mort, Body, 0); });
  WinDlgBox(HWND_DESKTOP, HWND_DESKTOP, MainDlgProc, NULLHANDLE, DLG_MAIN, &Mort);
  WinDestroyMsgQueue(Hmq);
  WinTerminate(Mort.hab);
  return 0;
}

PMORT ShownDialogRecord() {
  Require(ShownRecord != nullptr, "the main dialog is shown");
  return ShownRecord;
}

QWidget *ShownDialogWidget() {
  QWidget *Dialog = QApplication::activeModalWidget();
  Require(Dialog != nullptr, "the main dialog is shown");
  return Dialog;
}
