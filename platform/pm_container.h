// Inside the window layer: the container's state. Columns are the
// application's own FIELDINFO records, rows its own records; the table model
// reads every cell through the column's offStruct, so no cell is copied.
// May be included by the container's own sources in platform/ only.
#pragma once

#include <QAbstractTableModel>
#include <QString>
#include <cstring>
#include <vector>

#include "platform/pm_table.h"

class QTableView;

// A slot of a record block whose record is not a row of the container.
constexpr ULONG SLOT_NOT_INSERTED = 0xFFFFFFFFu;

// One allocation of records: cRecords records of cbRecord bytes each, and for
// each record's slot its row position or SLOT_NOT_INSERTED, so that finding a
// record's row needs neither a search nor a node per row.
struct RECORDBLOCK {
  char *pBytes;
  std::size_t cbRecord;
  ULONG cRecords;
  ULONG *pSlotRows;
  BOOL fInserted;
};

// One allocation of column records.
struct FIELDBLOCK {
  FIELDINFO *pFields;
  USHORT cFields;
};

// A row, with the block and slot its record lies in. iBlock stays valid:
// blocks are freed only once every row has been removed.
struct ROW {
  PMINIRECORDCORE pRecord;
  std::size_t cbRecord;
  std::size_t iBlock;
  ULONG iSlot;
};

// A column's widest text so far, as the sum of its characters' advances,
// and the row that holds it; fRow is FALSE while no row has a text there.
struct WIDEST {
  ROW Row;
  int cxText;
  BOOL fRow;
};

struct CONTAINER {
  QAbstractTableModel *model = nullptr;
  QTableView *view = nullptr;
  CNRINFO info = {};
  std::vector<FIELDBLOCK> fieldBlocks;
  std::vector<PFIELDINFO> columns;
  std::vector<RECORDBLOCK> recordBlocks;
  std::vector<ROW> rows;
  // Column widths: one entry per column, and the advance of every
  // single-byte character in the font they were measured in (a control
  // character's once a cell has held it, -1 until then).
  std::vector<WIDEST> widest;
  int advances[256] = {};
  QString advancesFont;
  // Widths asked for before the table was first on the screen, found when
  // it is shown.
  bool fitPending = false;
};

// The text a row holds in a column (the string its offStruct points at),
// or null when the column holds no text or the offset lies outside the
// record. Inline: the column widths read every cell of every row inserted.
inline const char *CellBytes(const ROW &Row, const FIELDINFO *Field) {
  if (!(Field->flData & CFA_STRING) || Field->offStruct + sizeof(PSZ) > Row.cbRecord) {
    return nullptr;
  }
  PSZ Text = nullptr;
  std::memcpy(&Text, reinterpret_cast<const char *>(Row.pRecord) + Field->offStruct, sizeof Text);
  return Text;
}

// The model over a container's columns and rows.
QAbstractTableModel *CreateContainerModel(CONTAINER *Container, QObject *Parent);
// Resets the model around a change of columns or rows.
void BeginContainerChange(CONTAINER *Container);
void EndContainerChange(CONTAINER *Container);
// Shows or hides the column titles as the view attributes ask.
void ApplyWindowAttributes(CONTAINER *Container);

// Column widths. MeasureRows notes the widest text of each column among the
// rows First to End - 1, a few additions per character and no text layout,
// so that inserting 65 535 rows stays quick; FitColumns then makes every
// column as wide as its widest text and its title, once the table is on
// the screen (before that the dialog's font may still change, and every
// title measured in another font is measured for nothing; ShowColumns fits
// them then). ForgetWidths starts afresh once every row is gone;
// RemeasureColumns measures every row again after a change of font.
void MeasureRows(CONTAINER *Container, std::size_t First, std::size_t End);
void FitColumns(CONTAINER *Container);
void ShowColumns(CONTAINER *Container);
void ForgetWidths(CONTAINER *Container);
void RemeasureColumns(CONTAINER *Container);
