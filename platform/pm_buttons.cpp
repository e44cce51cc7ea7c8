// Push buttons and radio buttons. A click on a push button reaches the
// dialog procedure as WM_COMMAND with the button's id; radio buttons of one
// WS_GROUP run form one exclusive group, which is one stop of the tab
// sequence and whose selection the arrow keys move.
#include <QAbstractButton>
#include <QApplication>
#include <QButtonGroup>
#include <QKeyEvent>
#include <QPushButton>
#include <QRadioButton>

#include "platform/pm_table.h"

namespace {

// The button style sits in the low four bits of the style.
constexpr ULONG BS_PRIMARYSTYLES = 0x000F;
// Where a WM_COMMAND came from, in its second parameter.
constexpr USHORT CMDSRC_PUSHBUTTON = 1;

// Enter presses the focused button as Space does. The toolkit leaves Enter
// to default buttons, and this dialog has none.
class PushButton : public QPushButton {
public:
  PushButton(const QString &Text, QWidget *Parent) : QPushButton(Text, Parent) {}

protected:
  void keyPressEvent(QKeyEvent *Event) override {
    bool Enter = Event->key() == Qt::Key_Return || Event->key() == Qt::Key_Enter;
    if (Enter && (Event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
      click();
      return;
    }
    QPushButton::keyPressEvent(Event);
  }
};

QWidget *CreatePushButton(const WINDOW *Window, const DLGTITEM &Item, QWidget *Dialog) {
  QPushButton *Button = new PushButton(QString::fromLatin1(Item.pszText ? Item.pszText : ""), Dialog);
  // No default button: Enter in a field must not click anything.
  Button->setAutoDefault(false);
  Button->setDefault(false);
  HWND hwndDialog = Window->hwndParent;
  USHORT id = Item.id;
  QObject::connect(Button, &QPushButton::clicked, [hwndDialog, id] {
    WinSendMsg(hwndDialog, WM_COMMAND, MPFROMSHORT(id), MPFROM2SHORT(CMDSRC_PUSHBUTTON, FALSE));
  });
  return Button;
}

LONG CheckedIndex(const QButtonGroup *Group) {
  const QList<QAbstractButton *> Buttons = Group->buttons();
  for (qsizetype I = 0; I < Buttons.size(); ++I) {
    if (Buttons[I]->isChecked()) {
      return static_cast<LONG>(I);
    }
  }
  return -1;
}

void SetChecked(QAbstractButton *Button, QButtonGroup *Group, bool Checked) {
  // An exclusive group refuses to uncheck its checked button directly.
  bool Exclusive = Group->exclusive();
  Group->setExclusive(Exclusive && Checked);
  Button->setChecked(Checked);
  Group->setExclusive(Exclusive);
  // Focus inside the group sits on its selection, as the arrow keys keep
  // it; so a selection made by the program takes the focus along.
  auto *Focused = qobject_cast<QAbstractButton *>(QApplication::focusWidget());
  if (Checked && Focused && Focused != Button && Group->buttons().contains(Focused)) {
    Button->setFocus(Qt::OtherFocusReason);
  }
}

// The enabled button Step places away from From in the group's order,
// wrapping around at either end; From itself when no other is enabled.
QAbstractButton *Neighbour(const QButtonGroup *Group, QAbstractButton *From, int Step) {
  const QList<QAbstractButton *> Buttons = Group->buttons();
  qsizetype Count = Buttons.size();
  qsizetype At = Buttons.indexOf(From);
  for (qsizetype Moved = 1; At >= 0 && Moved < Count; ++Moved) {
    QAbstractButton *Candidate = Buttons[((At + Step * Moved) % Count + Count) % Count];
    if (Candidate->isEnabled()) {
      return Candidate;
    }
  }
  return From;
}

// The whole button takes the click, not only its circle and label; the
// arrow keys move the focus and the selection together through the group.
class RadioButton : public QRadioButton {
public:
  RadioButton(const QString &Text, QWidget *Parent) : QRadioButton(Text, Parent) {}

protected:
  bool hitButton(const QPoint &Pos) const override { return rect().contains(Pos); }

  void keyPressEvent(QKeyEvent *Event) override {
    int Step = 0;
    switch (Event->key()) {
    case Qt::Key_Left:
    case Qt::Key_Up:
      Step = -1;
      break;
    case Qt::Key_Right:
    case Qt::Key_Down:
      Step = 1;
      break;
    }
    QButtonGroup *Group = group();
    if (Step == 0 || !Group || (Event->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier) {
      QRadioButton::keyPressEvent(Event);
      return;
    }
    QAbstractButton *Next = Neighbour(Group, this, Step);
    Next->setFocus(Qt::OtherFocusReason);
    Next->click();
  }

  void focusInEvent(QFocusEvent *Event) override {
    QRadioButton::focusInEvent(Event);
    // The toolkit moves the group's tab stop to whichever button has focus;
    // it belongs to the selected one.
    if (group()) {
      SetRadioTabStop(group());
    }
  }
};

} // namespace

void SetRadioTabStop(QButtonGroup *Group) {
  const QList<QAbstractButton *> Buttons = Group->buttons();
  QAbstractButton *Stop = Group->checkedButton();
  for (QAbstractButton *Button : Buttons) {
    if (!Stop && Button->isEnabled()) {
      Stop = Button;
    }
  }
  for (QAbstractButton *Button : Buttons) {
    Button->setFocusPolicy(Button == Stop ? Qt::StrongFocus : Qt::ClickFocus);
  }
}

QWidget *CreateButton(WINDOW *Window, const DLGTITEM &Item, QWidget *Dialog, QButtonGroup *Group) {
  if ((Item.flStyle & BS_PRIMARYSTYLES) != BS_AUTORADIOBUTTON) {
    Window->kind = KIND_PUSHBUTTON;
    return CreatePushButton(Window, Item, Dialog);
  }
  Window->kind = KIND_RADIOBUTTON;
  QRadioButton *Radio = new RadioButton(QString::fromLatin1(Item.pszText ? Item.pszText : ""), Dialog);
  // Auto-exclusive is what makes screen readers announce a radio button; a
  // button in a group is still governed by the group, never by its siblings.
  Radio->setAutoExclusive(true);
  Group->addButton(Radio);
  if (Group->buttons().size() == 1) {
    QObject::connect(Group, &QButtonGroup::buttonToggled, Group, [Group] { SetRadioTabStop(Group); });
  }
  Window->group = Group;
  return Radio;
}

MRESULT ButtonMessage(WINDOW *Window, ULONG msg, MPARAM mp1, MPARAM) {
  auto *Button = qobject_cast<QAbstractButton *>(Window->widget.data());
  if (!Button || Window->kind != KIND_RADIOBUTTON) {
    return nullptr;
  }
  switch (msg) {
  case BM_QUERYCHECKINDEX:
    return MRFROMLONG(CheckedIndex(Window->group));
  case BM_SETCHECK: {
    bool WasChecked = Button->isChecked();
    SetChecked(Button, Window->group, SHORT1FROMMP(mp1) != 0);
    return MRFROMLONG(WasChecked ? 1 : 0);
  }
  }
  return nullptr;
}
