// One shape for every row that Zelvaro writes: a row of texts, a table of
// columns that describes it, and a row source that hands the rows over in
// order. The full schedule's records, the lender's rows, the year rows and
// the batch's result rows are all read through it, and each format (the
// text report, CSV, JSON, the chart) has one writer that takes any source.
// Pure: no file, no locale. May be included by any layer but loan/.
#pragma once

#include <cstddef>

#include "Korvane.h"
#include "loan/calendar.h"
#include "loan/cents.h"
#include "loan/numtext.h"

// Most columns a table has: the batch's result columns with sixteen kept
// ones and the cost summary's.
inline constexpr int ROW_CELLS_MAX = 64;

// How a cell is written where formats differ.
typedef enum _CELLKIND {
  CELL_FIGURE, // written by the program: as it is in CSV, a JSON number (a word as a string)
  CELL_TEXT,   // a text of the program's: quoted in CSV where it must be, a JSON string
  CELL_COPIED, // copied from the input: guarded in CSV, a JSON string
  CELL_PLAIN,  // a text of the program's that never needs quotes (a month, a mode's name, a status word):
               // as it is in CSV, a JSON string
} CELLKIND;

// What a column holds, for the writers that read figures (the chart, the
// year sums) rather than texts.
typedef enum _CELLROLE {
  ROLE_NONE,
  ROLE_PAYMENT,   // the month's whole payment
  ROLE_PART,      // the principal part
  ROLE_INTEREST,  // the month's interest
  ROLE_REMAINING, // the remaining principal
  ROLE_TOTAL,     // the total interest so far
} CELLROLE;

typedef struct _ROWCOLUMN {
  const char *pszName; // the CSV header's name and the JSON member's
  CELLKIND Kind;
  CELLROLE Role;
  std::size_t Width; // right-aligned width in the text report; 0: not in it
} ROWCOLUMN;

typedef struct _ROWTABLE {
  const ROWCOLUMN *Columns;
  int Count;
  // The text report's two heading lines ("\n" line ends); null: the
  // record's szScheduleTop, the dialog's own heading.
  const char *pszHeading;
  BOOL fYears; // a row is a calendar year, not a month
} ROWTABLE;

// The tables of the schedules: the dialog's months (date, principal,
// interest, remaining principal, total interest), the lender's months with
// the payment after the date and, when asked, the extra at the end, and
// the calendar years.
extern const ROWTABLE FULL_MONTHS;
extern const ROWTABLE CENTS_MONTHS;
extern const ROWTABLE CENTS_MONTHS_EXTRA;
extern const ROWTABLE YEARS;

// Longest label with its terminator: a date the table's record holds,
// whole, or a year's digits.
inline constexpr std::size_t ROW_LABEL_MAX = INT_TEXT_MAX;
static_assert(ROW_LABEL_MAX > CCH_DATE, "a record's whole date is a label");

typedef struct _ROW {
  // The row's period as the text report writes it first: "Feb 2025",
  // "2025", at most ROW_LABEL_MAX - 1 bytes. Empty for rows that are no
  // period (the batch's).
  const char *pszLabel;
  // One text a column; null where the row has no value (an empty CSV
  // field, null in JSON). They stay valid until the next row is read.
  const char *Cell[ROW_CELLS_MAX];
} ROW;

typedef struct _ROWSOURCE ROWSOURCE;
struct _ROWSOURCE {
  const ROWTABLE *Table;
  // Fills Row with the next row; FALSE after the last, with Row and the
  // last row's texts left as they were.
  BOOL (*Next)(ROWSOURCE *Source, ROW *Row);
  // Starts again at the first row, for writers that read the rows twice.
  void (*Rewind)(ROWSOURCE *Source);
  void *State; // the source's own
};

// The index of the first column of Table with Role; -1 when none has it.
int ColumnOf(const ROWTABLE *Table, CELLROLE Role);

// The row after Row in the order the caller lists them, or null after the
// last one; Rows is the caller's own pointer, handed through.
typedef const MORTRECORD *(*NEXTROW)(const MORTRECORD *Row, void *Rows);

// The row chained after Row through its preccNextRecord: the NEXTROW of
// rows linked by ChainRows; Rows is not used.
const MORTRECORD *NextChainedRow(const MORTRECORD *Row, void *Rows);

// The full schedule's records as rows of FULL_MONTHS: the month of each
// row's Date as "YYYY-MM" (a Date that names no month written as it is,
// cut to MONTH_TEXT_MAX - 1 bytes), then its four Money texts, each cut at
// its field's end.
typedef struct _TABLEROWS {
  const MORTRECORD *First;
  const MORTRECORD *Row; // the next row to read; null after the last
  NEXTROW NextRow;
  void *Rows;
  const char (*MonthName)[CCH_MONTHNAME];
  // The texts a record does not end within its field are copied here.
  char Label[ROW_LABEL_MAX];
  char Month[MONTH_TEXT_MAX];
  std::size_t MonthLength;
  char Money[4][CCH_MONEY + 1];
  // The last record's month and Date, for the next one, which most often
  // follows it.
  CDATE LastMonth;
  char LastDate[CCH_DATE];
  BOOL fLastMonth;
} TABLEROWS;

// Reads one record into Row through State's buffers; a null MonthName
// leaves the month as the Date text.
void ReadTableRow(TABLEROWS *State, const MORTRECORD *Record, ROW *Row);

// A source over the records from First on, in the order Next gives.
//   "Feb 2025" 99.55 500.00 99900.45 500.00 -> "Feb 2025" | 2025-02, 99.55, 500.00, 99900.45, 500.00
ROWSOURCE TableRowSource(TABLEROWS *State, const MORTRECORD *First, NEXTROW Next, void *Rows,
                         const char (*MonthName)[CCH_MONTHNAME]);

// The lender's rows as rows of CENTS_MONTHS (or, fExtra, CENTS_MONTHS_EXTRA),
// dated from Start on in the calendar.
typedef struct _CENTSROWS {
  const CENTSROW *Rows;
  LONG Count;
  LONG Next;
  CDATE Start;
  CDATE Month;
  MONTHDATES Dates;
  char Date[CCH_DATE];
  char Text[7][CENTS_TEXT_MAX];
} CENTSROWS;

//   {761.78, 238.65, 523.13, 161761.35, 523.13} from Feb 2025 ->
//   "Feb 2025" | 2025-02, 761.78, 238.65, 523.13, 161761.35, 523.13
ROWSOURCE CentsRowSource(CENTSROWS *State, const CENTSROW *Rows, LONG Count, CDATE Start, BOOL fExtra,
                         const char (*MonthName)[CCH_MONTHNAME]);

// One calendar year of a schedule: how many payments fell in it, their
// sums, and the balance and the total interest after its last payment.
typedef struct _YEARROW {
  USHORT Year;
  LONG Payments;
  CENTS Paid;
  CENTS Principal;
  CENTS Interest;
  CENTS Remaining;
  CENTS TotalInterest;
} YEARROW;

// The most years that Rows months span, however the first one falls.
constexpr LONG YearsMax(LONG Rows) {
  return Rows / 12 + 2;
}

// Longest text of a figure SumYears could not read, terminator included.
inline constexpr std::size_t YEAR_FIGURE_MAX = CCH_MONEY + 1;

// Sums the month rows of Months, the first paid in Start (stepped through
// the calendar), into one row per calendar year in Years (room for
// YearsMax of the months). Each month's payment is its ROLE_PAYMENT cell,
// or its principal part and interest where the table has none. Sets
// *Count to the years written. FALSE when a figure is not an amount with
// two decimals within CENTS_LIMIT; Bad then holds its text.
//   13 rows from {1, 12, 2024} -> 2024: 1 payment, 2025: 12 payments
BOOL SumYears(ROWSOURCE *Months, CDATE Start, YEARROW *Years, LONG *Count, char (&Bad)[YEAR_FIGURE_MAX]);

// The year rows as rows of YEARS: the year, the payments and the five sums.
typedef struct _YEARROWS {
  const YEARROW *Years;
  LONG Count;
  LONG Next;
  char Label[INT_TEXT_MAX];
  char Text[7][CENTS_TEXT_MAX];
} YEARROWS;

//   {2025, 11, 8379.58, ...} -> "2025" | 2025, 11, 8379.58, ...
ROWSOURCE YearRowSource(YEARROWS *State, const YEARROW *Years, LONG Count);
