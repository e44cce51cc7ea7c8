// Push buttons and radio buttons. A click on a push button reaches the
// dialog procedure as WM_COMMAND with the button's id; radio buttons of one
// WS_GROUP run form one exclusive group.
#include <QAbstractButton>
#include <QButtonGroup>
#include <QPushButton>
#include <QRadioButton>

#include "platform/pm_table.h"

namespace {

// The button style sits in the low four bits of the style.
constexpr ULONG BS_PRIMARYSTYLES = 0x000F;
// Where a WM_COMMAND came from, in its second parameter.
constexpr USHORT CMDSRC_PUSHBUTTON = 1;

QWidget *CreatePushButton(const WINDOW *Window, const DLGTITEM &Item, QWidget *Dialog) {
  QPushButton *Button = new QPushButton(QString::fromLatin1(Item.pszText ? Item.pszText : ""), Dialog);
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
}

// The whole button takes the click, not only its circle and label.
class RadioButton : public QRadioButton {
public:
  RadioButton(const QString &Text, QWidget *Parent) : QRadioButton(Text, Parent) {}

protected:
  bool hitButton(const QPoint &Pos) const override { return rect().contains(Pos); }
};

} // namespace

QWidget *CreateButton(WINDOW *Window, const DLGTITEM &Item, QWidget *Dialog, QButtonGroup *Group) {
  if ((Item.flStyle & BS_PRIMARYSTYLES) != BS_AUTORADIOBUTTON) {
    Window->kind = KIND_PUSHBUTTON;
    return CreatePushButton(Window, Item, Dialog);
  }
  Window->kind = KIND_RADIOBUTTON;
  QRadioButton *Radio = new RadioButton(QString::fromLatin1(Item.pszText ? Item.pszText : ""), Dialog);
  // The group, not the buttons' parent, decides which buttons exclude each other.
  Radio->setAutoExclusive(false);
  Group->addButton(Radio);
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
