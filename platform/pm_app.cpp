// The anchor block and the message queue: one QApplication for the run.
// Qt aborts the process when its X11 plugin cannot reach a display, so the
// display is probed first and a missing one is reported as NULLHANDLE.
#include <QApplication>
#include <cstdlib>
#include <cstring>
#include <xcb/xcb.h>

#include "platform/pm_table.h"

namespace {

constexpr HAB THE_HAB = 1;
constexpr HMQ THE_HMQ = 1;

QApplication *Application = nullptr;
BOOL QueueExists = FALSE;

// argc and argv must outlive the application object.
int ArgumentCount = 1;
char ProgramName[] = "korvane";
char *Arguments[] = {ProgramName, nullptr};

// True when Qt would pick its X11 plugin: asked for by name, or nothing
// asked for and no Wayland session to prefer.
bool UsesX11() {
  const char *Platform = std::getenv("QT_QPA_PLATFORM");
  if (Platform && *Platform) {
    return std::strncmp(Platform, "xcb", 3) == 0;
  }
  const char *Wayland = std::getenv("WAYLAND_DISPLAY");
  return !(Wayland && *Wayland);
}

bool X11DisplayOpens() {
  const char *Display = std::getenv("DISPLAY");
  if (!Display || !*Display) {
    return false;
  }
  xcb_connection_t *Connection = xcb_connect(nullptr, nullptr);
  bool Opened = xcb_connection_has_error(Connection) == 0;
  xcb_disconnect(Connection);
  return Opened;
}

} // namespace

HAB WinInitialize(ULONG) {
  if (Application) {
    return NULLHANDLE;
  }
  if (UsesX11() && !X11DisplayOpens()) {
    return NULLHANDLE;
  }
  Application = new QApplication(ArgumentCount, Arguments);
  return THE_HAB;
}

BOOL WinTerminate(HAB hab) {
  if (hab != THE_HAB || !Application) {
    return FALSE;
  }
  delete Application;
  Application = nullptr;
  QueueExists = FALSE;
  return TRUE;
}

HMQ WinCreateMsgQueue(HAB hab, LONG) {
  if (hab != THE_HAB || !Application || QueueExists) {
    return NULLHANDLE;
  }
  QueueExists = TRUE;
  return THE_HMQ;
}

BOOL WinDestroyMsgQueue(HMQ hmq) {
  if (hmq != THE_HMQ || !QueueExists) {
    return FALSE;
  }
  QueueExists = FALSE;
  return TRUE;
}
