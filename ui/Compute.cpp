// Compute: reads the controls, solves for the selected quantity, writes it
// back, and rebuilds the schedule table from the result.
#include <ctime>

#include "loan/numtext.h"
#include "loan/schedule.h"
#include "loan/solver.h"
#include "ui/Dialogs.h"
#include "ui/KorvaneRC.h"

namespace {

// Text buffer of one field read or one result text, terminator included.
constexpr LONG CCH_TEXT = 32;

double ReadField(HWND hwnd, ULONG idItem) {
  char Text[CCH_TEXT];
  WinQueryDlgItemText(hwnd, idItem, CCH_TEXT, Text);
  return ParseDouble(Text, nullptr);
}

// Only the solved quantity's control is written; the others keep the text
// the user typed.
void ShowResult(HWND hwnd, SHORT Radio, const LOAN *Loan) {
  char Text[CCH_TEXT];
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

// Stores the loan, replaces every row with its schedule (one allocation,
// one insertion), and returns TRUE even when no row could be allocated.
BOOL BuildSchedule(PMORT Mort, const LOAN *Loan, std::time_t Time) {
  HWND hwnd = Mort->hwndFrame;
  Mort->Principal = Loan->Principal;
  Mort->APR = Loan->APR;
  Mort->Months = Loan->Months;
  Mort->Payment = Loan->Payment;

  WinSendDlgItemMsg(hwnd, CNR_SCHEDULE, CM_REMOVERECORD, nullptr, MPFROM2SHORT(0, CMA_FREE));
  CDATE Start = FirstPaymentMonthAt(Time);
  LONG Rows = ScheduleRowCount(Loan->Months);
  PMORTRECORD pMortRecord = static_cast<PMORTRECORD>(PVOIDFROMMR(
      WinSendDlgItemMsg(hwnd, CNR_SCHEDULE, CM_ALLOCRECORD, MPFROMULONG(sizeof(MORTRECORD) - sizeof(MINIRECORDCORE)),
                        MPFROMSHORT(static_cast<USHORT>(Rows)))));
  if (!pMortRecord) {
    return TRUE;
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
  return TRUE;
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

  switch (Solve(Radio, &Loan)) {
  case SOLVED_CANTCOMPUTE:
    WinMessageBox(HWND_DESKTOP, hwnd, Mort->szCantCompute, Mort->szCantComputeTitle, 0, MB_INFORMATION);
    return FALSE;
  case SOLVED_QUORLDEBT:
    WinMessageBox(HWND_DESKTOP, hwnd, Mort->szQuorlDebt, Mort->szQuorlDebtTitle, 0, MB_INFORMATION);
    return FALSE;
  case SOLVED_OK:
    break;
  }
  ShowResult(hwnd, Radio, &Loan);
  return BuildSchedule(Mort, &Loan, Time);
}
