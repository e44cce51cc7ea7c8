// The window table, window words, positions, and the one place where a
// message is turned into calls on the widget it is addressed to.
#include <QApplication>
#include <QGuiApplication>
#include <QScreen>
#include <QTimer>
#include <algorithm>
#include <memory>

#include "platform/pm_table.h"

namespace {

// Handles below this are the desktop and the insertion-order constants.
constexpr HWND FIRST_HANDLE = 16;

std::vector<std::unique_ptr<WINDOW>> &Table() {
  static std::vector<std::unique_ptr<WINDOW>> Windows;
  return Windows;
}

QSize ScreenSize() {
  QScreen *Screen = QGuiApplication::primaryScreen();
  return Screen ? Screen->geometry().size() : QSize();
}

// Qt refuses sizes outside 0..QWIDGETSIZE_MAX; the layer's numbers are
// signed 32-bit and passed on as computed, so they are brought into range.
int WidgetExtent(LONG Value) {
  return std::clamp<LONG>(Value, 0, QWIDGETSIZE_MAX);
}
int WidgetCoordinate(LONG Value) {
  return std::clamp<LONG>(Value, -QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
}

void PlaceWindow(WINDOW *Window, LONG x, LONG y, LONG cx, LONG cy, ULONG fl) {
  QWidget *Widget = Window->widget;
  if (!Widget) {
    return;
  }
  QRect Now = Widget->geometry();
  QSize Size = (fl & SWP_SIZE) ? QSize(WidgetExtent(cx), WidgetExtent(cy)) : Now.size();
  if ((fl & SWP_SIZE) && Window->kind == KIND_DIALOG) {
    // The dialog has no sizing border: every size it gets is fixed.
    Widget->setFixedSize(Size);
  }
  QPoint TopLeft = Now.topLeft();
  if (fl & SWP_MOVE) {
    TopLeft = FlipRect(WidgetCoordinate(x), WidgetCoordinate(y), Size.width(), Size.height(), ParentHeightOf(Window))
                  .topLeft();
  } else {
    // Our origin is the lower-left corner: a new height keeps the bottom edge.
    TopLeft.ry() += Now.height() - Size.height();
  }
  // The geometry of a top-level widget is its client area; the window
  // manager's frame goes around it.
  Widget->setGeometry(QRect(TopLeft, Size));
  if (fl & SWP_SHOW) {
    Widget->show();
  }
}

MRESULT DispatchMessage(WINDOW *Window, ULONG msg, MPARAM mp1, MPARAM mp2) {
  switch (Window->kind) {
  case KIND_DIALOG:
    return Window->pfnDlgProc ? Window->pfnDlgProc(Window->hwnd, msg, mp1, mp2) : nullptr;
  case KIND_PUSHBUTTON:
  case KIND_RADIOBUTTON:
    return ButtonMessage(Window, msg, mp1, mp2);
  case KIND_SPINBUTTON:
    return SpinMessage(Window, msg, mp1, mp2);
  case KIND_CONTAINER:
    return ContainerMessage(Window, msg, mp1, mp2);
  case KIND_ENTRYFIELD:
  case KIND_SYSMENU:
    break;
  }
  return nullptr;
}

} // namespace

WINDOW *WindowFromHandle(HWND hwnd) {
  auto &Windows = Table();
  if (hwnd < FIRST_HANDLE || hwnd - FIRST_HANDLE >= Windows.size()) {
    return nullptr;
  }
  return Windows[hwnd - FIRST_HANDLE].get();
}

HWND AddWindow(const WINDOW &Window) {
  auto &Windows = Table();
  HWND hwnd = FIRST_HANDLE + Windows.size();
  Windows.push_back(std::make_unique<WINDOW>(Window));
  Windows.back()->hwnd = hwnd;
  return hwnd;
}

void RemoveDialog(HWND hwndDialog) {
  WINDOW *Dialog = WindowFromHandle(hwndDialog);
  if (!Dialog) {
    return;
  }
  auto &Windows = Table();
  for (HWND Child : Dialog->children) {
    Windows[Child - FIRST_HANDLE].reset();
  }
  Windows[hwndDialog - FIRST_HANDLE].reset();
}

QRect FlipRect(LONG x, LONG y, LONG cx, LONG cy, int ParentHeight) {
  return QRect(x, ParentHeight - y - cy, cx, cy);
}

int ParentHeightOf(const WINDOW *Window) {
  if (Window->kind == KIND_DIALOG) {
    return ScreenSize().height();
  }
  WINDOW *Parent = WindowFromHandle(Window->hwndParent);
  return Parent && Parent->widget ? Parent->widget->height() : 0;
}

BOOL WinSetWindowPtr(HWND hwnd, LONG index, PVOID p) {
  WINDOW *Window = WindowFromHandle(hwnd);
  if (!Window || index != QWL_USER) {
    return FALSE;
  }
  Window->pUser = p;
  return TRUE;
}

PVOID WinQueryWindowPtr(HWND hwnd, LONG index) {
  WINDOW *Window = WindowFromHandle(hwnd);
  return Window && index == QWL_USER ? Window->pUser : nullptr;
}

HWND WinWindowFromID(HWND hwndParent, ULONG id) {
  WINDOW *Parent = WindowFromHandle(hwndParent);
  if (!Parent) {
    return NULLHANDLE;
  }
  for (HWND Child : Parent->children) {
    WINDOW *Window = WindowFromHandle(Child);
    if (Window && Window->id == id) {
      return Child;
    }
  }
  return NULLHANDLE;
}

MRESULT WinSendMsg(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  WINDOW *Window = WindowFromHandle(hwnd);
  return Window ? DispatchMessage(Window, msg, mp1, mp2) : nullptr;
}

MRESULT WinSendDlgItemMsg(HWND hwndDlg, ULONG idItem, ULONG msg, MPARAM mp1, MPARAM mp2) {
  return WinSendMsg(WinWindowFromID(hwndDlg, idItem), msg, mp1, mp2);
}

BOOL WinPostMsg(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  if (!WindowFromHandle(hwnd) || !qApp) {
    return FALSE;
  }
  // Looked up again on delivery: the window may be gone by then.
  QTimer::singleShot(0, qApp, [hwnd, msg, mp1, mp2] { WinSendMsg(hwnd, msg, mp1, mp2); });
  return TRUE;
}

BOOL WinEnableWindow(HWND hwnd, BOOL fEnable) {
  WINDOW *Window = WindowFromHandle(hwnd);
  if (!Window || !Window->widget) {
    return FALSE;
  }
  Window->widget->setEnabled(fEnable != FALSE);
  return TRUE;
}

BOOL WinQueryWindowPos(HWND hwnd, PSWP pswp) {
  if (!pswp) {
    return FALSE;
  }
  *pswp = SWP{};
  pswp->hwnd = hwnd;
  if (hwnd == HWND_DESKTOP) {
    QSize Screen = ScreenSize();
    pswp->cx = Screen.width();
    pswp->cy = Screen.height();
    return TRUE;
  }
  WINDOW *Window = WindowFromHandle(hwnd);
  if (!Window) {
    return FALSE;
  }
  if (Window->kind == KIND_SYSMENU) {
    // The window manager draws the frame outside the client area, so the
    // system menu sits, without size, at the client's top-left corner.
    WINDOW *Dialog = WindowFromHandle(Window->hwndParent);
    pswp->y = Dialog && Dialog->widget ? Dialog->widget->height() : 0;
    return TRUE;
  }
  if (!Window->widget) {
    return FALSE;
  }
  QRect Geometry = Window->widget->geometry();
  QRect Flipped = FlipRect(Geometry.x(), Geometry.y(), Geometry.width(), Geometry.height(), ParentHeightOf(Window));
  pswp->x = Flipped.x();
  pswp->y = Flipped.y();
  pswp->cx = Flipped.width();
  pswp->cy = Flipped.height();
  return TRUE;
}

BOOL WinSetWindowPos(HWND hwnd, HWND, LONG x, LONG y, LONG cx, LONG cy, ULONG fl) {
  WINDOW *Window = WindowFromHandle(hwnd);
  if (!Window || !Window->widget) {
    return FALSE;
  }
  PlaceWindow(Window, x, y, cx, cy, fl);
  return TRUE;
}

BOOL WinSetMultWindowPos(HAB, const SWP *pswp, ULONG cswp) {
  if (!pswp && cswp != 0) {
    return FALSE;
  }
  // Painting waits until every control has its place: one repaint.
  std::vector<QWidget *> Frozen;
  for (ULONG I = 0; I < cswp; ++I) {
    WINDOW *Window = WindowFromHandle(pswp[I].hwnd);
    QWidget *Parent = Window && Window->widget ? Window->widget->parentWidget() : nullptr;
    if (Parent && Parent->updatesEnabled()) {
      Parent->setUpdatesEnabled(false);
      Frozen.push_back(Parent);
    }
  }
  BOOL Placed = TRUE;
  for (ULONG I = 0; I < cswp; ++I) {
    WINDOW *Window = WindowFromHandle(pswp[I].hwnd);
    if (Window && Window->widget) {
      PlaceWindow(Window, pswp[I].x, pswp[I].y, pswp[I].cx, pswp[I].cy, pswp[I].fl);
    } else {
      Placed = FALSE;
    }
  }
  // With every control in place, the dialogs' fonts are fitted to them.
  std::vector<WINDOW *> Dialogs;
  for (ULONG I = 0; I < cswp; ++I) {
    WINDOW *Window = WindowFromHandle(pswp[I].hwnd);
    WINDOW *Dialog = Window ? WindowFromHandle(Window->hwndParent) : nullptr;
    if (Dialog && std::find(Dialogs.begin(), Dialogs.end(), Dialog) == Dialogs.end()) {
      Dialogs.push_back(Dialog);
      FitDialogFont(Dialog);
    }
  }
  for (QWidget *Parent : Frozen) {
    Parent->setUpdatesEnabled(true);
  }
  return Placed;
}
