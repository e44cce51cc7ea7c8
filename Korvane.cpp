// Start-up and shutdown: the window system, the message queue, the one
// application record, and the main dialog run modally until it is closed.
#include <csignal>

#include "Korvane.h"
#include "ui/Dialogs.h"
#include "ui/KorvaneRC.h"

int main(int, char **) {
  // Zeroed, so that the four numbers are defined before the first computation.
  MORT Mort = {};
  // A file size limit makes a save fail with its message instead of killing
  // the program halfway through writing.
  std::signal(SIGXFSZ, SIG_IGN);

  Mort.hab = WinInitialize(0);
  if (Mort.hab == NULLHANDLE) {
    return 1;
  }
  HMQ hmq = WinCreateMsgQueue(Mort.hab, 0);
  if (hmq == NULLHANDLE) {
    WinTerminate(Mort.hab);
    return 1;
  }

  Initialize(&Mort);
  PmSetProgramResources(&ProgramResources);
  WinDlgBox(HWND_DESKTOP, HWND_DESKTOP, MainDlgProc, NULLHANDLE, DLG_MAIN, &Mort);

  WinDestroyMsgQueue(hmq);
  WinTerminate(Mort.hab);
  return 0;
}
