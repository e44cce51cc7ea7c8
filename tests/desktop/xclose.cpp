// Asks a top-level window to close, the way a window manager's close button
// does: a WM_DELETE_WINDOW client message. Used by the desktop tests, which run
// under a bare X server where no window manager could send it.
//
//   xclose NAME    exit 0 when a mapped window titled NAME was asked,
//                  1 when there is none, 2 when the display cannot be opened.
#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <cstdio>
#include <cstring>

namespace {

// The title is compared byte for byte with either of the two title
// properties, whatever their type, since toolkits set them as UTF-8.
bool HasTitle(Display *display, Window window, Atom property, const char *name) {
  Atom type = None;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char *data = nullptr;
  if (XGetWindowProperty(display, window, property, 0, 1024, False, AnyPropertyType, &type, &format, &count, &after,
                         &data) != Success)
    return false;
  bool same = data != nullptr && format == 8 && count == std::strlen(name) && std::memcmp(data, name, count) == 0;
  if (data != nullptr)
    XFree(data);
  return same;
}

bool IsMapped(Display *display, Window window) {
  XWindowAttributes attributes;
  return XGetWindowAttributes(display, window, &attributes) != 0 && attributes.map_state == IsViewable;
}

void SendDelete(Display *display, Window window) {
  XEvent event;
  std::memset(&event, 0, sizeof event);
  event.xclient.type = ClientMessage;
  event.xclient.window = window;
  event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
  event.xclient.format = 32;
  event.xclient.data.l[0] = (long)XInternAtom(display, "WM_DELETE_WINDOW", False);
  event.xclient.data.l[1] = CurrentTime;
  XSendEvent(display, window, False, NoEventMask, &event);
}

} // namespace

int main(int argc, char **argv) {
  if (argc != 2) {
    std::fputs("usage: xclose NAME\n", stderr);
    return 2;
  }
  Display *display = XOpenDisplay(nullptr);
  if (display == nullptr) {
    std::fputs("xclose: cannot open the display\n", stderr);
    return 2;
  }
  Atom netName = XInternAtom(display, "_NET_WM_NAME", False);
  Window root = 0, parent = 0, *children = nullptr;
  unsigned int count = 0;
  int asked = 0;
  if (XQueryTree(display, DefaultRootWindow(display), &root, &parent, &children, &count) != 0) {
    for (unsigned int i = 0; i < count; ++i) {
      Window w = children[i];
      if (IsMapped(display, w) &&
          (HasTitle(display, w, XA_WM_NAME, argv[1]) || HasTitle(display, w, netName, argv[1]))) {
        SendDelete(display, w);
        ++asked;
      }
    }
    if (children != nullptr)
      XFree(children);
  }
  XCloseDisplay(display);
  return asked > 0 ? 0 : 1;
}
