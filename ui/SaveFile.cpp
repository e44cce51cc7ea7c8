// SaveFile: asks for a file name and writes the report of the record's loan
// and of the table's rows, in table order. A report is saved whole or not
// at all: a failed write leaves an earlier file as it was and says so.
#include <cstring>

#include "report/report.h"
#include "report/reportfile.h"
#include "ui/Dialogs.h"
#include "ui/KorvaneRC.h"

namespace {

PMORTRECORD QueryRecord(HWND hwnd, PMORTRECORD pMortRecord, USHORT Command) {
  return static_cast<PMORTRECORD>(PVOIDFROMMR(WinSendDlgItemMsg(
      hwnd, CNR_SCHEDULE, CM_QUERYRECORD, MPFROMP(pMortRecord), MPFROM2SHORT(Command, CMA_ITEMORDER))));
}

void WriteReport(PMORT Mort, REPORTFILE *File) {
  char Head[REPORT_HEAD_MAX];
  ReportFileWrite(File, Head, FormatReportHead(Mort, Head));
  char Line[REPORT_ROW_MAX];
  for (PMORTRECORD pMortRecord = QueryRecord(Mort->hwndFrame, nullptr, CMA_FIRST); pMortRecord;
       pMortRecord = QueryRecord(Mort->hwndFrame, pMortRecord, CMA_NEXT)) {
    ReportFileWrite(File, Line, FormatReportRow(pMortRecord, Line));
  }
}

} // namespace

BOOL SaveFile(PMORT Mort) {
  FILEDLG FileDlg;
  std::memset(&FileDlg, 0, sizeof FileDlg);
  FileDlg.cbSize = sizeof(FILEDLG);
  FileDlg.fl = FDS_CENTER | FDS_SAVEAS_DIALOG | FDS_ENABLEFILELB;
  FileDlg.pszTitle = Mort->SaveTitle;
  std::strcpy(FileDlg.szFullFile, "*");
  WinFileDlg(HWND_DESKTOP, Mort->hwndFrame, &FileDlg);
  if (FileDlg.lReturn != DID_OK) {
    return FALSE;
  }

  REPORTFILE File;
  if (!ReportFileOpen(&File, FileDlg.szFullFile)) {
    WinMessageBox(HWND_DESKTOP, Mort->hwndFrame, Mort->szCantOpen, Mort->szCantOpenTitle, 0, MB_ERROR);
    return FALSE;
  }
  WriteReport(Mort, &File);
  if (!ReportFileCommit(&File)) {
    WinMessageBox(HWND_DESKTOP, Mort->hwndFrame, Mort->szCantWrite, Mort->szCantOpenTitle, 0, MB_ERROR);
    return FALSE;
  }
  return TRUE;
}
