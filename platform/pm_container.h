// Inside the window layer: the container's state. Columns are the
// application's own FIELDINFO records, rows its own records; the table model
// reads every cell through the column's offStruct, so no cell is copied.
// Included by pm_container.cpp and pm_cnrview.cpp only.
#pragma once

#include <QAbstractTableModel>
#include <unordered_map>
#include <vector>

#include "platform/pm_table.h"

class QTableView;

// One allocation of records: Count records of cbRecord bytes each.
struct RECORDBLOCK {
  char *pBytes;
  std::size_t cbRecord;
  ULONG cRecords;
  BOOL fInserted;
};

// One allocation of column records.
struct FIELDBLOCK {
  FIELDINFO *pFields;
  USHORT cFields;
};

struct ROW {
  PMINIRECORDCORE pRecord;
  std::size_t cbRecord;
};

struct CONTAINER {
  QAbstractTableModel *model = nullptr;
  QTableView *view = nullptr;
  CNRINFO info = {};
  std::vector<FIELDBLOCK> fieldBlocks;
  std::vector<PFIELDINFO> columns;
  std::vector<RECORDBLOCK> recordBlocks;
  std::vector<ROW> rows;
  std::unordered_map<const MINIRECORDCORE *, std::size_t> rowIndex;
};

// The model over a container's columns and rows.
QAbstractTableModel *CreateContainerModel(CONTAINER *Container, QObject *Parent);
// Resets the model around a change of columns or rows.
void BeginContainerChange(CONTAINER *Container);
void EndContainerChange(CONTAINER *Container);
// Shows or hides the column titles as the view attributes ask.
void ApplyWindowAttributes(CONTAINER *Container);
