// The window layer linked whole and alone: every part of pm, Qt, and nothing
// of the program. Building it proves that the layer needs no dialog code;
// run, it asks for a dialog no one registered and expects the refusal.
#include "platform/pm.h"

int main() {
  HAB hab = WinInitialize(0);
  if (hab == NULLHANDLE) {
    return 1;
  }
  ULONG Result = WinDlgBox(HWND_DESKTOP, HWND_DESKTOP, WinDefDlgProc, NULLHANDLE, 1, nullptr);
  WinTerminate(hab);
  // No template was registered, so no dialog can have run to its end.
  return Result == DID_OK ? 2 : 0;
}
