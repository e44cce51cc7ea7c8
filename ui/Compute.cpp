// Compute and ShowSchedule: read the controls, solve for the selected
// quantity, write it back, and rebuild the schedule table from the result.
#include <ctime>

#include "loan/numtext.h"
#include "loan/schedule.h"
#include "loan/solver.h"
#include "ui/Dialogs.h"
#include "ui/KorvaneRC.h"

namespace {

double ReadField(HWND hwnd, ULONG idItem) {
  char Text[CCH_ENTRYTEXT];
  WinQueryDlgItemText(hwnd, idItem, (LONG)CCH_ENTRYTEXT, Text);
  return ParseDouble(Text, nullptr);
}

// Only the solved quantity's control is written; the others keep the text
// the user typed.
void ShowResult(HWND hwnd, SHORT Radio, const LOAN *Loan) {
  char Text[CCH_ENTRYTEXT];
  switch (Radio) {
  case SOLVE_PRINCIPAL:
    FormatFixedField(Loan->Principal, 2, Text, sizeof Text);
    WinSetDlgItemText(hwnd, EF_PRINCIPAL, Text);
    break;
  case SOLVE_APR:
    FormatFixedField(Loan->APR, 3, Text, sizeof Text);
    WinSetDlgItemText(hwnd, EF_APR, Text);
    break;
  case SOLVE_MONTHS:
    WinSendDlgItemMsg(hwnd, SPB_MONTHS, SPBM_SETCURRENTVALUE, MPFROMLONG(MonthsToSpinValue(Loan->Months)), nullptr);
    break;
  default:
    FormatFixedField(Loan->Payment, 2, Text, sizeof Text);
    WinSetDlgItemText(hwnd, EF_PAYMENT, Text);
    break;
  }
}

} // namespace

BOOL Compute(PMORT Mort) {
  HWND hwnd = Mort->hwndFrame;
  std::time_t Time = std::time(nullptr);

  ULONG SpinValue = 0;
  WinSendDlgItemMsg(hwnd, SPB_MONTHS, SPBM_QUERYVALUE, MPFROMP(&SpinValue), nullptr);
  LOAN Loan = {};
  Loan.Months = (double)SpinValue;
  Loan.Principal = ReadField(hwnd, EF_PRINCIPAL);
  Loan.APR = ReadField(hwnd, EF_APR);
  Loan.Payment = ReadField(hwnd, EF_PAYMENT);
  SHORT Radio =
      static_cast<SHORT>(SHORT1FROMMR(WinSendDlgItemMsg(hwnd, RB_PRINCIPAL, BM_QUERYCHECKINDEX, nullptr, nullptr)));

  SOLVED Result = Solve(Radio, &Loan);
  if (Result != SOLVED_OK) {
    REFUSAL Refusal = RefusalFor(Mort, Result);
    WinMessageBoxDetail(HWND_DESKTOP, hwnd, Refusal.pszText, Refusal.pszDetail, Refusal.pszTitle, 0, MB_INFORMATION);
    return FALSE;
  }
  ShowResult(hwnd, Radio, &Loan);
  ShowSchedule(Mort, &Loan, FirstPaymentMonthAt(Time));
  return TRUE;
}

void ShowSchedule(PMORT Mort, const LOAN *Loan, CDATE Start) {
  HWND hwnd = Mort->hwndFrame;
  StoreLoan(Mort, Loan);

  WinSendDlgItemMsg(hwnd, CNR_SCHEDULE, CM_REMOVERECORD, nullptr, MPFROM2SHORT(0, CMA_FREE));
  LONG Rows = ScheduleRowCount(Loan->Months);
  PMORTRECORD pMortRecord = static_cast<PMORTRECORD>(PVOIDFROMMR(
      WinSendDlgItemMsg(hwnd, CNR_SCHEDULE, CM_ALLOCRECORD, MPFROMULONG(sizeof(MORTRECORD) - sizeof(MINIRECORDCORE)),
                        MPFROMSHORT(static_cast<USHORT>(Rows)))));
  if (!pMortRecord) {
    return;
  }
  FillSchedule(pMortRecord, Loan, Start, Mort->MonthName);

  RECORDINSERT RecordInsert = {};
  RecordInsert.cb = sizeof(RECORDINSERT);
  RecordInsert.pRecordOrder = reinterpret_cast<PMINIRECORDCORE>(static_cast<std::uintptr_t>(CMA_FIRST));
  RecordInsert.pRecordParent = nullptr;
  RecordInsert.fInvalidateRecord = TRUE;
  RecordInsert.zOrder = CMA_TOP;
  RecordInsert.cRecordsInsert = static_cast<ULONG>(Rows);
  WinSendDlgItemMsg(hwnd, CNR_SCHEDULE, CM_INSERTRECORD, MPFROMP(pMortRecord), MPFROMP(&RecordInsert));
}
