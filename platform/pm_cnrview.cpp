// The container's table: a model that reads cells from the records, and a
// view that draws the column separators, that Tab leaves like any control
// and that copies its selected row.
#include <QClipboard>
#include <QGuiApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QPainter>
#include <QStyledItemDelegate>
#include <QTableView>
#include <algorithm>
#include <cstring>

#include "platform/pm_container.h"

namespace {

ULONG ColumnFlags(const CONTAINER *Container, int Column) {
  if (Column < 0 || static_cast<std::size_t>(Column) >= Container->columns.size()) {
    return 0;
  }
  return Container->columns[static_cast<std::size_t>(Column)]->flData;
}

QString CellText(const ROW &Row, const FIELDINFO *Field) {
  const char *Text = CellBytes(Row, Field);
  return Text ? QString::fromLatin1(Text) : QString();
}

QString TitleText(const FIELDINFO *Field) {
  // Titles are referenced, not copied: read where the caller keeps them.
  const char *Title = static_cast<const char *>(Field->pTitleData);
  return Title ? QString::fromLatin1(Title) : QString();
}

// Appends one line of copied text: each column's text as Text gives it,
// between tabs, and a line end.
template <typename TEXT> void AppendLine(QString *Copied, const CONTAINER *Container, TEXT Text) {
  for (std::size_t Column = 0; Column < Container->columns.size(); ++Column) {
    if (Column) {
      *Copied += u'\t';
    }
    *Copied += Text(Container->columns[Column]);
  }
  *Copied += u'\n';
}

class ContainerModel : public QAbstractTableModel {
public:
  ContainerModel(CONTAINER *Container, QObject *Parent) : QAbstractTableModel(Parent), Container(Container) {}

  int rowCount(const QModelIndex &Parent) const override {
    return Parent.isValid() ? 0 : static_cast<int>(Container->rows.size());
  }
  int columnCount(const QModelIndex &Parent) const override {
    return Parent.isValid() ? 0 : static_cast<int>(Container->columns.size());
  }
  QVariant data(const QModelIndex &Index, int Role) const override {
    if (Role != Qt::DisplayRole || !Index.isValid()) {
      return QVariant();
    }
    return CellText(Container->rows[static_cast<std::size_t>(Index.row())],
                    Container->columns[static_cast<std::size_t>(Index.column())]);
  }
  QVariant headerData(int Section, Qt::Orientation Orientation, int Role) const override {
    if (Role != Qt::DisplayRole || Orientation != Qt::Horizontal || Section < 0 ||
        static_cast<std::size_t>(Section) >= Container->columns.size()) {
      return QVariant();
    }
    return TitleText(Container->columns[static_cast<std::size_t>(Section)]);
  }
  void BeginChange() { beginResetModel(); }
  void EndChange() { endResetModel(); }
  Qt::ItemFlags flags(const QModelIndex &Index) const override {
    return Index.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable : Qt::NoItemFlags;
  }

private:
  CONTAINER *Container;
};

// A vertical line at the right edge of every cell of a CFA_SEPARATOR column.
class SeparatorDelegate : public QStyledItemDelegate {
public:
  SeparatorDelegate(const CONTAINER *Container, QObject *Parent) : QStyledItemDelegate(Parent), Container(Container) {}

  void paint(QPainter *Painter, const QStyleOptionViewItem &Option, const QModelIndex &Index) const override {
    QStyledItemDelegate::paint(Painter, Option, Index);
    if (ColumnFlags(Container, Index.column()) & CFA_SEPARATOR) {
      Painter->save();
      Painter->setPen(Option.palette.color(QPalette::Mid));
      Painter->drawLine(Option.rect.topRight(), Option.rect.bottomRight());
      Painter->restore();
    }
  }

private:
  const CONTAINER *Container;
};

// Titles of CFA_HORZSEPARATOR columns get a line under them.
class TitleHeader : public QHeaderView {
public:
  TitleHeader(const CONTAINER *Container, QWidget *Parent)
      : QHeaderView(Qt::Horizontal, Parent), Container(Container) {}

protected:
  void paintSection(QPainter *Painter, const QRect &Rect, int Section) const override {
    Painter->save();
    QHeaderView::paintSection(Painter, Rect, Section);
    Painter->restore();
    ULONG Flags = ColumnFlags(Container, Section);
    Painter->save();
    Painter->setPen(palette().color(QPalette::Dark));
    if (Flags & CFA_HORZSEPARATOR) {
      Painter->drawLine(Rect.bottomLeft(), Rect.bottomRight());
    }
    if (Flags & CFA_SEPARATOR) {
      Painter->drawLine(Rect.topRight(), Rect.bottomRight());
    }
    Painter->restore();
  }

private:
  const CONTAINER *Container;
};

// The table as the keyboard meets it: Tab and Shift+Tab leave it (the
// arrows, Page keys, Home and End move inside). Ctrl+A selects every row,
// the one way to select more than one; Ctrl+C copies the selection as lines
// of texts between tabs, each with a line end, for a spreadsheet: one row
// alone, or the column titles and then every selected row.
class ContainerView : public QTableView {
public:
  ContainerView(CONTAINER *Container, QWidget *Parent) : QTableView(Parent), Container(Container) {
    setTabKeyNavigation(false);
  }

protected:
  void keyPressEvent(QKeyEvent *Event) override {
    if (Event->matches(QKeySequence::Copy)) {
      CopySelection();
      Event->accept();
      return;
    }
    if (Event->matches(QKeySequence::SelectAll)) {
      SelectEveryRow();
      Event->accept();
      return;
    }
    QTableView::keyPressEvent(Event);
  }

  void showEvent(QShowEvent *Event) override {
    QTableView::showEvent(Event);
    ShowColumns(Container);
  }

  void changeEvent(QEvent *Event) override {
    QTableView::changeEvent(Event);
    if (Event->type() == QEvent::FontChange) {
      // Row heights and column widths follow the font.
      verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 4);
      RemeasureColumns(Container);
    }
  }

private:
  // The selection mode allows one row; the selection model itself takes
  // any, so every row is selected through it, in one range.
  void SelectEveryRow() {
    int Rows = model()->rowCount();
    int Columns = model()->columnCount();
    if (Rows == 0 || Columns == 0 || !selectionModel()) {
      return;
    }
    QItemSelection Every(model()->index(0, 0), model()->index(Rows - 1, Columns - 1));
    selectionModel()->select(Every, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
  }

  void CopySelection() {
    QModelIndexList Selected = selectionModel() ? selectionModel()->selectedRows() : QModelIndexList();
    if (Selected.isEmpty()) {
      return;
    }
    std::sort(Selected.begin(), Selected.end(),
              [](const QModelIndex &A, const QModelIndex &B) { return A.row() < B.row(); });
    QString Copied;
    if (Selected.size() > 1) {
      AppendLine(&Copied, Container, TitleText);
    }
    for (const QModelIndex &Index : Selected) {
      const ROW &Row = Container->rows[static_cast<std::size_t>(Index.row())];
      AppendLine(&Copied, Container, [&Row](const FIELDINFO *Field) { return CellText(Row, Field); });
    }
    QGuiApplication::clipboard()->setText(Copied);
  }

  CONTAINER *Container;
};

} // namespace

QAbstractTableModel *CreateContainerModel(CONTAINER *Container, QObject *Parent) {
  return new ContainerModel(Container, Parent);
}

QWidget *CreateContainer(WINDOW *Window, QWidget *Dialog) {
  CONTAINER *Container = new CONTAINER;
  Container->info.cb = sizeof(CNRINFO);
  QTableView *View = new ContainerView(Container, Dialog);
  Container->view = View;
  Container->model = CreateContainerModel(Container, View);

  TitleHeader *Header = new TitleHeader(Container, View);
  View->setHorizontalHeader(Header);
  View->setModel(Container->model);
  View->setItemDelegate(new SeparatorDelegate(Container, View));
  View->setShowGrid(false);
  View->setEditTriggers(QAbstractItemView::NoEditTriggers);
  View->setSelectionMode(QAbstractItemView::SingleSelection);
  View->setSelectionBehavior(QAbstractItemView::SelectRows);
  View->setWordWrap(false);

  // Columns are as wide as their widest text, found as rows are inserted;
  // the user may widen them.
  Header->setSectionResizeMode(QHeaderView::Interactive);
  Header->setStretchLastSection(false);
  Header->setHighlightSections(false);

  // Every row is one line high; fixed heights are never measured.
  QHeaderView *Rows = View->verticalHeader();
  Rows->setVisible(false);
  Rows->setSectionResizeMode(QHeaderView::Fixed);
  Rows->setDefaultSectionSize(View->fontMetrics().height() + 4);

  Window->container = Container;
  ApplyWindowAttributes(Container);
  return View;
}

void BeginContainerChange(CONTAINER *Container) {
  static_cast<ContainerModel *>(Container->model)->BeginChange();
}

void EndContainerChange(CONTAINER *Container) {
  static_cast<ContainerModel *>(Container->model)->EndChange();
}

void ApplyWindowAttributes(CONTAINER *Container) {
  ULONG Attributes = Container->info.flWindowAttr;
  bool Titles = (Attributes & CV_DETAIL) && (Attributes & CA_DETAILSVIEWTITLES);
  Container->view->horizontalHeader()->setVisible(Titles);
}
