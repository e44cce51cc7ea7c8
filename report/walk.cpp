// WriteReport: the head, then each row in the caller's order, each line
// formatted in a buffer of its longest size.
#include "report/report.h"

void WriteReport(const MORT *Mort, const MORTRECORD *First, NEXTROW Next, void *Rows, PUTBYTES Put, void *Out) {
  char Head[REPORT_HEAD_MAX];
  Put(Out, Head, FormatReportHead(Mort, Head));
  char Line[REPORT_ROW_MAX];
  for (const MORTRECORD *Row = First; Row; Row = Next(Row, Rows))
    Put(Out, Line, FormatReportRow(Row, Line));
}

const MORTRECORD *NextChainedRow(const MORTRECORD *Row, void *) {
  return (const MORTRECORD *)Row->RecordCore.preccNextRecord;
}
