// Resize: lays the twelve controls out inside the frame's inner rectangle,
// found from the frame's size and its system menu's place.
#include "ui/Dialogs.h"
#include "ui/Layout.h"

BOOL Resize(PMORT Mort) {
  SWP MainSize, TargetSize;
  WinQueryWindowPos(Mort->hwndFrame, &MainSize);
  WinQueryWindowPos(WinWindowFromID(Mort->hwndFrame, FID_SYSMENU), &TargetSize);

  // The top border; the bottom one is taken to be the same, and so are the
  // left and right ones. The title row is as high as the system menu.
  LONG B = MainSize.cy - TargetSize.y - TargetSize.cy;
  LONG Y0 = B;
  LONG X0 = TargetSize.x;
  LONG W = MainSize.cx - 2 * TargetSize.x;
  LONG H = MainSize.cy - 2 * B - TargetSize.cy;

  SWP WindowSize[LAYOUT_CONTROLS];
  LayoutControls(X0, Y0, W, H, WindowSize);
  for (ULONG Temp = 0; Temp < LAYOUT_CONTROLS; ++Temp) {
    WindowSize[Temp].hwnd = WinWindowFromID(Mort->hwndFrame, LayoutIds[Temp]);
  }
  WinSetMultWindowPos(Mort->hab, WindowSize, LAYOUT_CONTROLS);
  return TRUE;
}
