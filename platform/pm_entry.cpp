// Entry fields, and the text of any dialog item as the application reads
// and writes it: single bytes, Latin-1.
#include <QAbstractButton>
#include <QKeyEvent>
#include <QLineEdit>
#include <QSpinBox>
#include <cstring>

#include "platform/pm_table.h"

namespace {

// A field that never types the letter of an Alt chord.
class EntryField : public QLineEdit {
public:
  EntryField(const QString &Text, QWidget *Parent) : QLineEdit(Text, Parent) {}

protected:
  void keyPressEvent(QKeyEvent *Event) override {
    if (IsAltTyping(Event)) {
      Event->ignore();
      return;
    }
    QLineEdit::keyPressEvent(Event);
  }
};

} // namespace

bool IsAltTyping(const QKeyEvent *Event) {
  // Control with Alt is AltGr on some keyboards, which does type.
  Qt::KeyboardModifiers Modifiers = Event->modifiers();
  return (Modifiers & (Qt::AltModifier | Qt::MetaModifier)) && !(Modifiers & Qt::ControlModifier) &&
         !Event->text().isEmpty() && Event->text().front().isPrint();
}

QWidget *CreateEntryField(const DLGTITEM &Item, QWidget *Dialog) {
  QLineEdit *Field = new EntryField(QString::fromLatin1(Item.pszText ? Item.pszText : ""), Dialog);
  Field->setMaxLength((int)CCH_ENTRYTEXT - 1);
  Field->setFrame(Item.flStyle & ES_MARGIN);
  return Field;
}

QString ControlText(const WINDOW *Window) {
  QWidget *Widget = Window->widget;
  if (auto *Field = qobject_cast<QLineEdit *>(Widget)) {
    return Field->text();
  }
  if (auto *Spin = qobject_cast<QSpinBox *>(Widget)) {
    return Spin->text();
  }
  if (auto *Button = qobject_cast<QAbstractButton *>(Widget)) {
    return Button->text();
  }
  return Widget ? Widget->windowTitle() : QString();
}

void SetControlText(WINDOW *Window, const QString &Text) {
  QWidget *Widget = Window->widget;
  if (auto *Field = qobject_cast<QLineEdit *>(Widget)) {
    Field->setText(Text);
  } else if (auto *Button = qobject_cast<QAbstractButton *>(Widget)) {
    Button->setText(Text);
  } else if (Widget && !qobject_cast<QSpinBox *>(Widget)) {
    Widget->setWindowTitle(Text);
  }
}

LONG WinQueryDlgItemText(HWND hwndDlg, ULONG idItem, LONG cchBufferMax, PSZ pchBuffer) {
  if (!pchBuffer || cchBufferMax <= 0) {
    return 0;
  }
  pchBuffer[0] = '\0';
  WINDOW *Window = WindowFromHandle(WinWindowFromID(hwndDlg, idItem));
  if (!Window) {
    return 0;
  }
  // Characters outside Latin-1 arrive as '?'; the copy always ends in a zero.
  QByteArray Bytes = ControlText(Window).toLatin1();
  LONG Length = static_cast<LONG>(std::min<qsizetype>(Bytes.size(), cchBufferMax - 1));
  std::memcpy(pchBuffer, Bytes.constData(), static_cast<std::size_t>(Length));
  pchBuffer[Length] = '\0';
  return Length;
}

BOOL WinSetDlgItemText(HWND hwndDlg, ULONG idItem, PCSZ pszText) {
  WINDOW *Window = WindowFromHandle(WinWindowFromID(hwndDlg, idItem));
  if (!Window || !Window->widget) {
    return FALSE;
  }
  SetControlText(Window, QString::fromLatin1(pszText ? pszText : ""));
  return TRUE;
}
