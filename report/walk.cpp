// The text report's walk: the head, then each row in the source's order,
// each line formatted in a buffer of its longest size.
#include "report/report.h"

void WriteReportRows(const SCHEDULEHEAD *Head, ROWSOURCE *Rows, PUTBYTES Put, void *Out) {
  char Text[REPORT_HEAD_MAX];
  Put(Out, Text, FormatScheduleHead(Head, Rows->Table, Text));
  char Line[REPORT_ROW_MAX];
  ROW Row;
  while (Rows->Next(Rows, &Row))
    Put(Out, Line, FormatReportLine(Rows->Table, &Row, Line));
}

void WriteReport(const MORT *Mort, const MORTRECORD *First, NEXTROW Next, void *Rows, PUTBYTES Put, void *Out) {
  SCHEDULEHEAD Head = {Mort, nullptr, {}, nullptr, nullptr};
  TABLEROWS State;
  ROWSOURCE Source = TableRowSource(&State, First, Next, Rows, Mort->MonthName);
  WriteReportRows(&Head, &Source, Put, Out);
}
