// MainDlgProc: finishes the controls and places the dialog when it starts,
// and runs Compute, Save and Exit.
#include <cstddef>

#include "loan/limits.h"
#include "ui/Dialogs.h"
#include "ui/KorvaneRC.h"
#include "ui/Layout.h"

namespace {

// The columns: Date, then the four amounts of MoneyString[0..3].
void FillColumns(PMORT Mort, PFIELDINFO pFirstFieldInfo) {
  PFIELDINFO pFieldInfo = pFirstFieldInfo;
  pFieldInfo->cb = sizeof(FIELDINFO);
  pFieldInfo->flData = CFA_STRING | CFA_FIREADONLY | CFA_HORZSEPARATOR | CFA_SEPARATOR;
  pFieldInfo->flTitle = CFA_FITITLEREADONLY;
  pFieldInfo->pTitleData = Mort->Title[0];
  pFieldInfo->offStruct = offsetof(MORTRECORD, DateString);
  pFieldInfo->cxWidth = 0;

  ULONG Temp = 1;
  for (pFieldInfo = pFieldInfo->pNextFieldInfo; pFieldInfo && Temp < SCHEDULE_COLUMNS;
       pFieldInfo = pFieldInfo->pNextFieldInfo) {
    pFieldInfo->cb = sizeof(FIELDINFO);
    pFieldInfo->flData = CFA_STRING | CFA_FIREADONLY | CFA_HORZSEPARATOR;
    pFieldInfo->flTitle = CFA_FITITLEREADONLY;
    pFieldInfo->pTitleData = Mort->Title[Temp];
    pFieldInfo->offStruct = offsetof(MORTRECORD, MoneyString) + (Temp - 1) * sizeof(PSZ);
    pFieldInfo->cxWidth = 0;
    ++Temp;
  }
}

void SetUpTable(HWND hwnd, PMORT Mort, PFIELDINFO pFirstFieldInfo) {
  FillColumns(Mort, pFirstFieldInfo);

  FIELDINFOINSERT FieldInfoInsert = {};
  FieldInfoInsert.cb = sizeof(FIELDINFOINSERT);
  FieldInfoInsert.pFieldInfoOrder = reinterpret_cast<PFIELDINFO>(static_cast<std::uintptr_t>(CMA_FIRST));
  FieldInfoInsert.fInvalidateFieldInfo = TRUE;
  FieldInfoInsert.cFieldInfoInsert = SCHEDULE_COLUMNS;
  WinSendDlgItemMsg(hwnd, CNR_SCHEDULE, CM_INSERTDETAILFIELDINFO, MPFROMP(pFirstFieldInfo), MPFROMP(&FieldInfoInsert));

  CNRINFO ContainerInfo = {};
  WinSendDlgItemMsg(hwnd, CNR_SCHEDULE, CM_QUERYCNRINFO, MPFROMP(&ContainerInfo), MPFROMULONG(sizeof(CNRINFO)));
  ContainerInfo.cb = sizeof(CNRINFO);
  ContainerInfo.flWindowAttr = CV_DETAIL | CA_DETAILSVIEWTITLES;
  WinSendDlgItemMsg(hwnd, CNR_SCHEDULE, CM_SETCNRINFO, MPFROMP(&ContainerInfo),
                    MPFROMULONG(CMA_PFIELDINFOOBJECT | CMA_FLWINDOWATTR));
}

MRESULT InitDlg(HWND hwnd, PMORT Mort) {
  WinSetWindowPtr(hwnd, QWL_USER, Mort);
  Mort->hwndFrame = hwnd;
  WinSendDlgItemMsg(hwnd, SPB_MONTHS, SPBM_SETLIMITS, MPFROMLONG(MONTHS_SPIN_MAX), MPFROMLONG(0));
  WinSendDlgItemMsg(hwnd, SPB_MONTHS, SPBM_SETCURRENTVALUE, MPFROMLONG(MONTHS_SPIN_DEFAULT), nullptr);
  // Posted: the Payment button is selected once the dialog runs.
  WinPostMsg(WinWindowFromID(hwnd, RB_PAYMENT), BM_SETCHECK, MPFROMSHORT(1), nullptr);

  PFIELDINFO pFirstFieldInfo = static_cast<PFIELDINFO>(PVOIDFROMMR(
      WinSendDlgItemMsg(hwnd, CNR_SCHEDULE, CM_ALLOCDETAILFIELDINFO, MPFROMSHORT(SCHEDULE_COLUMNS), nullptr)));
  if (pFirstFieldInfo) {
    SetUpTable(hwnd, Mort, pFirstFieldInfo);
  } else {
    WinSendMsg(hwnd, WM_CLOSE, nullptr, nullptr);
  }

  SWP DesktopSize;
  WinQueryWindowPos(HWND_DESKTOP, &DesktopSize);
  SWP Place = PlaceDialog(DesktopSize.cx, DesktopSize.cy);
  WinSetWindowPos(hwnd, HWND_TOP, Place.x, Place.y, Place.cx, Place.cy, SWP_MOVE | SWP_SIZE);
  Resize(Mort);
  return MRFROMLONG(FALSE);
}

PMORT RecordOf(HWND hwnd) {
  return static_cast<PMORT>(WinQueryWindowPtr(hwnd, QWL_USER));
}

} // namespace

MRESULT MainDlgProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  switch (msg) {
  case WM_INITDLG:
    return InitDlg(hwnd, static_cast<PMORT>(PVOIDFROMMP(mp2)));
  case WM_COMMAND:
    switch (SHORT1FROMMP(mp1)) {
    case DID_OK:
      WinSendMsg(hwnd, WM_CLOSE, nullptr, nullptr);
      return MRFROMLONG(0);
    case PB_SAVE:
      SaveFile(RecordOf(hwnd));
      return MRFROMLONG(0);
    case PB_COMPUTE:
      // Save is offered from the first Compute on, whatever its outcome.
      WinEnableWindow(WinWindowFromID(hwnd, PB_SAVE), TRUE);
      Compute(RecordOf(hwnd));
      Resize(RecordOf(hwnd));
      return MRFROMLONG(0);
    }
    break;
  }
  return WinDefDlgProc(hwnd, msg, mp1, mp2);
}
