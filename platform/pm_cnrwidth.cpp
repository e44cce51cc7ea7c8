// Column widths from the widest text of each column, noted while rows are
// inserted. A text's width is the sum of its characters' advances from a
// table made once per font; only the widest text of a column is laid out,
// to add the cell's margins as the view itself computes them.
#include <QFontMetrics>
#include <QHeaderView>
#include <QTableView>
#include <algorithm>

#include "platform/pm_container.h"

namespace {

// A control character's advance is asked only when a cell holds one: no
// font has them, and each question walks the whole fallback list of fonts,
// which cost start-up more than the rest of the table together.
constexpr int ADVANCE_UNKNOWN = -1;

bool IsControl(int Code) {
  return Code < 0x20 || (Code >= 0x7f && Code < 0xa0);
}

void PrepareAdvances(CONTAINER *Container) {
  const QFont &Font = Container->view->font();
  QString Key = Font.key();
  if (Key == Container->advancesFont) {
    return;
  }
  QFontMetrics Metrics(Font);
  for (int Code = 0; Code < 256; ++Code) {
    Container->advances[Code] = IsControl(Code) ? ADVANCE_UNKNOWN : Metrics.horizontalAdvance(QChar(Code));
  }
  Container->advancesFont = Key;
}

int AdvanceOf(CONTAINER *Container, unsigned char Byte) {
  int &Advance = Container->advances[Byte];
  if (Advance == ADVANCE_UNKNOWN) {
    Advance = QFontMetrics(Container->view->font()).horizontalAdvance(QChar(Byte));
  }
  return Advance;
}

int SummedWidth(CONTAINER *Container, const char *Text) {
  int Width = 0;
  for (const unsigned char *Byte = reinterpret_cast<const unsigned char *>(Text); *Byte; ++Byte) {
    Width += AdvanceOf(Container, *Byte);
  }
  return Width;
}

// The widest text's width as the view lays it out in its cell, margins
// included; never less than its summed advances plus those margins.
int CellWidth(const CONTAINER *Container, std::size_t Column, const WIDEST &Widest) {
  const RECORDBLOCK &Block = Container->recordBlocks[Widest.Row.iBlock];
  ULONG Position = Block.pSlotRows[Widest.Row.iSlot];
  if (Position == SLOT_NOT_INSERTED) {
    return 0;
  }
  QTableView *View = Container->view;
  QModelIndex Index = Container->model->index(static_cast<int>(Position), static_cast<int>(Column));
  QString Text = QString::fromLatin1(CellBytes(Widest.Row, Container->columns[Column]));
  int Slack = std::max(0, Widest.cxText - QFontMetrics(View->font()).horizontalAdvance(Text));
  return View->sizeHintForIndex(Index).width() + Slack;
}

} // namespace

void MeasureRows(CONTAINER *Container, std::size_t First, std::size_t End) {
  // An empty table (the dialog's at start-up) needs no advances yet.
  if (First >= End) {
    return;
  }
  PrepareAdvances(Container);
  std::size_t cColumns = Container->columns.size();
  Container->widest.resize(cColumns, WIDEST{ROW{}, 0, FALSE});
  for (std::size_t I = First; I < End; ++I) {
    const ROW &Row = Container->rows[I];
    for (std::size_t Column = 0; Column < cColumns; ++Column) {
      const char *Text = CellBytes(Row, Container->columns[Column]);
      if (!Text) {
        continue;
      }
      int Width = SummedWidth(Container, Text);
      WIDEST &Widest = Container->widest[Column];
      if (!Widest.fRow || Width > Widest.cxText) {
        Widest = WIDEST{Row, Width, TRUE};
      }
    }
  }
}

void FitColumns(CONTAINER *Container) {
  if (!Container->view->isVisible()) {
    Container->fitPending = true;
    return;
  }
  Container->fitPending = false;
  QHeaderView *Header = Container->view->horizontalHeader();
  for (std::size_t Column = 0; Column < Container->columns.size(); ++Column) {
    int Width = Header->sectionSizeHint(static_cast<int>(Column));
    if (Column < Container->widest.size() && Container->widest[Column].fRow) {
      Width = std::max(Width, CellWidth(Container, Column, Container->widest[Column]));
    }
    Header->resizeSection(static_cast<int>(Column), Width);
  }
}

void ShowColumns(CONTAINER *Container) {
  if (Container->fitPending) {
    FitColumns(Container);
  }
}

void ForgetWidths(CONTAINER *Container) {
  Container->widest.clear();
}

void RemeasureColumns(CONTAINER *Container) {
  ForgetWidths(Container);
  MeasureRows(Container, 0, Container->rows.size());
  FitColumns(Container);
}
