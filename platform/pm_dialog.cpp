// Modal dialogs built from the program's templates, and the default dialog
// processing that ends them.
#include <QApplication>
#include <QButtonGroup>
#include <QCloseEvent>
#include <QDialog>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QScreen>

#include "platform/pm_table.h"

namespace {

// Where a WM_COMMAND came from, in its second parameter.
constexpr USHORT CMDSRC_OTHER = 0;

// The frame: closing it and Escape go through the dialog procedure, like
// every other request to end the dialog.
class DialogFrame : public QDialog {
public:
  DialogFrame(HWND hwnd, QWidget *Owner) : QDialog(Owner), hwnd(hwnd) {}

protected:
  void closeEvent(QCloseEvent *Event) override {
    // The procedure decides; the default processing ends the run.
    Event->ignore();
    WinSendMsg(hwnd, WM_CLOSE, nullptr, nullptr);
  }
  void reject() override { WinSendMsg(hwnd, WM_COMMAND, MPFROMSHORT(DID_CANCEL), MPFROM2SHORT(CMDSRC_OTHER, FALSE)); }
  // Another screen: the text is fitted anew. Once active, the focus is
  // drawn, not only after the first key, so that a keyboard user sees from
  // the start where typing goes.
  bool event(QEvent *Event) override {
    bool Handled = QDialog::event(Event);
    if (Event->type() == QEvent::ScreenChangeInternal) {
      FitDialogFont(WindowFromHandle(hwnd));
    }
    if (Event->type() == QEvent::WindowActivate && !testAttribute(Qt::WA_KeyboardFocusChange)) {
      setAttribute(Qt::WA_KeyboardFocusChange);
      if (QWidget *Focus = focusWidget()) {
        Focus->update();
      }
    }
    return Handled;
  }

private:
  HWND hwnd;
};

// Fits a dialog's text anew when the desktop's font changes. The toolkit
// tells the application object alone while no application loop runs, and
// the program runs only modal dialogs.
class DesktopFontWatch : public QObject {
public:
  DesktopFontWatch(HWND hwnd, QObject *Parent) : QObject(Parent), hwnd(hwnd) { qApp->installEventFilter(this); }

protected:
  bool eventFilter(QObject *Watched, QEvent *Event) override {
    if (Watched == qApp && Event->type() == QEvent::ApplicationFontChange) {
      FitDialogFont(WindowFromHandle(hwnd));
    }
    return false;
  }

private:
  HWND hwnd;
};

// The program's resources, as start-up handed them over; none before that.
const RESOURCES *ProgramResources = nullptr;

const DLGTEMPLATE *FindTemplate(ULONG idDlg) {
  for (ULONG I = 0; ProgramResources && I < ProgramResources->cDialogs; ++I) {
    if (ProgramResources->dialogs[I] && ProgramResources->dialogs[I]->id == idDlg) {
      return ProgramResources->dialogs[I];
    }
  }
  return nullptr;
}

// Dialog units: a quarter of the font's average character width across,
// an eighth of its height up.
struct UNITS {
  int cx4;
  int cy8;
  LONG X(SHORT v) const { return v * cx4 / 4; }
  LONG Y(SHORT v) const { return v * cy8 / 8; }
};

QWidget *CreateControl(WINDOW *Window, const DLGTITEM &Item, QWidget *Frame, QButtonGroup *Group) {
  switch (Item.cls) {
  case WC_BUTTON:
    return CreateButton(Window, Item, Frame, Group);
  case WC_ENTRYFIELD:
    Window->kind = KIND_ENTRYFIELD;
    return CreateEntryField(Item, Frame);
  case WC_SPINBUTTON:
    Window->kind = KIND_SPINBUTTON;
    return CreateSpinButton(Item, Frame);
  case WC_CONTAINER:
    Window->kind = KIND_CONTAINER;
    return CreateContainer(Window, Frame);
  case WC_FRAME:
    break;
  }
  return nullptr;
}

void CreateControls(WINDOW *Dialog, const DLGTEMPLATE &Template, QWidget *Frame, const UNITS &Units) {
  WINDOW SysMenu;
  SysMenu.kind = KIND_SYSMENU;
  SysMenu.hwndParent = Dialog->hwnd;
  SysMenu.id = FID_SYSMENU;
  Dialog->children.push_back(AddWindow(SysMenu));

  QButtonGroup *Group = nullptr;
  for (ULONG I = 0; I < Template.cItems; ++I) {
    const DLGTITEM &Item = Template.items[I];
    // A WS_GROUP item starts a new run of radio buttons.
    if (!Group || (Item.flStyle & WS_GROUP)) {
      Group = new QButtonGroup(Frame);
    }
    WINDOW Control;
    Control.hwndParent = Dialog->hwnd;
    Control.id = Item.id;
    QWidget *Widget = CreateControl(&Control, Item, Frame, Group);
    if (!Widget) {
      continue;
    }
    Control.widget = Widget;
    Widget->setFocusPolicy((Item.flStyle & WS_TABSTOP) ? Qt::StrongFocus : Qt::ClickFocus);
    Widget->setEnabled(!(Item.flStyle & WS_DISABLED));
    Widget->setGeometry(
        FlipRect(Units.X(Item.x), Units.Y(Item.y), Units.X(Item.cx), Units.Y(Item.cy), Frame->height()));
    Widget->setVisible(Item.flStyle & WS_VISIBLE);
    if (Item.pszName) {
      Widget->setAccessibleName(QString::fromLatin1(Item.pszName));
    }
    if (Item.pszDescription) {
      Widget->setAccessibleDescription(QString::fromLatin1(Item.pszDescription));
    }
    Dialog->children.push_back(AddWindow(Control));
  }
  // Each radio group is one stop of the tab sequence.
  for (QButtonGroup *Radios : Frame->findChildren<QButtonGroup *>(Qt::FindDirectChildrenOnly)) {
    SetRadioTabStop(Radios);
  }
}

// Title, system menu (close) and minimize button; no sizing border, no
// maximize button, no context help. A dialog of the desktop is a window of
// its own, which task bars and window switchers list; one with an owner
// stays attached to it.
void SetFrameLook(QDialog *Frame, const DLGTEMPLATE &Template, const UNITS &Units, bool Owned) {
  Qt::WindowFlags Flags = (Owned ? Qt::Dialog : Qt::Window) | Qt::CustomizeWindowHint;
  if (Template.flCreateFlags & FCF_TITLEBAR) {
    Flags |= Qt::WindowTitleHint;
  }
  if (Template.flCreateFlags & FCF_SYSMENU) {
    Flags |= Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
  }
  if (Template.flCreateFlags & FCF_MINBUTTON) {
    Flags |= Qt::WindowMinimizeButtonHint;
  }
  Frame->setWindowFlags(Flags);
  Frame->setWindowTitle(QString::fromLatin1(Template.pszTitle ? Template.pszTitle : ""));
  Frame->setSizeGripEnabled(false);
  Frame->setFixedSize(Units.X(Template.cx), Units.Y(Template.cy));
}

HWND CreateDialog(const DLGTEMPLATE &Template, PFNWP pfnDlgProc, QWidget *Owner) {
  WINDOW Dialog;
  Dialog.kind = KIND_DIALOG;
  Dialog.id = Template.id;
  Dialog.pfnDlgProc = pfnDlgProc;
  HWND hwnd = AddWindow(Dialog);
  WINDOW *Window = WindowFromHandle(hwnd);

  DialogFrame *Frame = new DialogFrame(hwnd, Owner);
  Window->widget = Frame;
  new DesktopFontWatch(hwnd, Frame);
  // A desktop's text scaling changes the pixel size of its font.
  if (QScreen *Screen = QGuiApplication::primaryScreen()) {
    QObject::connect(Screen, &QScreen::logicalDotsPerInchChanged, Frame,
                     [hwnd] { FitDialogFont(WindowFromHandle(hwnd)); });
  }
  QFontMetrics Metrics(Frame->font());
  UNITS Units = {Metrics.averageCharWidth(), Metrics.height()};
  SetFrameLook(Frame, Template, Units, Owner != nullptr);
  QRect Place =
      FlipRect(Units.X(Template.x), Units.Y(Template.y), Frame->width(), Frame->height(), ParentHeightOf(Window));
  Frame->move(Place.topLeft());
  CreateControls(Window, Template, Frame, Units);
  return hwnd;
}

void DestroyDialog(HWND hwnd) {
  WINDOW *Dialog = WindowFromHandle(hwnd);
  for (HWND Child : Dialog->children) {
    WINDOW *Control = WindowFromHandle(Child);
    if (Control && Control->kind == KIND_CONTAINER) {
      DestroyContainer(Control);
    }
  }
  delete Dialog->widget.data();
  RemoveDialog(hwnd);
}

void Dismiss(WINDOW *Dialog, ULONG ulResult) {
  if (Dialog->fDismissed) {
    return;
  }
  Dialog->fDismissed = TRUE;
  Dialog->ulResult = ulResult;
  if (Dialog->fRunning) {
    static_cast<QDialog *>(Dialog->widget.data())->done(static_cast<int>(ulResult));
  }
}

} // namespace

void PmSetProgramResources(const RESOURCES *Resources) {
  ProgramResources = Resources;
}

ULONG WinDlgBox(HWND, HWND hwndOwner, PFNWP pfnDlgProc, HMODULE hmod, ULONG idDlg, PVOID pCreateParams) {
  const DLGTEMPLATE *Template = hmod == NULLHANDLE ? FindTemplate(idDlg) : nullptr;
  if (!qApp || !Template || !pfnDlgProc) {
    return DID_ERROR;
  }
  WINDOW *Owner = WindowFromHandle(hwndOwner);
  HWND hwnd = CreateDialog(*Template, pfnDlgProc, Owner ? Owner->widget.data() : nullptr);
  WINDOW *Dialog = WindowFromHandle(hwnd);

  WinSendMsg(hwnd, WM_INITDLG, nullptr, pCreateParams);
  // A dialog that closed itself while initialising is never shown.
  if (!Dialog->fDismissed) {
    ArmDialogShownHook(hwnd);
    Dialog->fRunning = TRUE;
    static_cast<QDialog *>(Dialog->widget.data())->exec();
    Dialog->fRunning = FALSE;
  }
  ULONG ulResult = Dialog->ulResult;
  DestroyDialog(hwnd);
  return ulResult;
}

MRESULT WinDefDlgProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM) {
  WINDOW *Dialog = WindowFromHandle(hwnd);
  if (!Dialog || Dialog->kind != KIND_DIALOG) {
    return nullptr;
  }
  switch (msg) {
  case WM_CLOSE:
    Dismiss(Dialog, DID_CANCEL);
    break;
  case WM_COMMAND:
    // A command the procedure did not take ends the dialog with its id.
    Dismiss(Dialog, SHORT1FROMMP(mp1));
    break;
  }
  return nullptr;
}
