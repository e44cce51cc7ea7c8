// Times program starts for bench/startup, from the spawn to the moment that
// matters to a user, and prints the median in milliseconds.
//
//   startup_probe map RUNS COMMAND [ARGS...]   until its first top-level window
//                                              is mapped on $DISPLAY; the window
//                                              is then asked to close
//   startup_probe exit RUNS COMMAND [ARGS...]  until it has ended (output dropped)
//   startup_probe pair RUNS FIRST [ARGS...] -- SECOND [ARGS...]
//                                              both until mapped, one start of
//                                              each in turn, so that a busy
//                                              spell of the machine falls on
//                                              both alike; prints the two
//                                              medians and the lowest, median
//                                              and highest ratio second / first
//                                              of the pairs
//
// One untimed start comes first, so that every timed start finds the files
// cached. A start that fails, times out or ends with a non-zero code makes the
// probe exit 1 with a message rather than report a time.
#include <X11/Xlib.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char **environ;

namespace {

const double kMapTimeoutMs = 30000;
const double kExitTimeoutMs = 15000;

double NowMs() {
  timespec t;
  clock_gettime(CLOCK_MONOTONIC, &t);
  return (double)t.tv_sec * 1000.0 + (double)t.tv_nsec / 1e6;
}

pid_t Spawn(char **argv) {
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  pid_t pid = 0;
  int rc = posix_spawn(&pid, argv[0], &actions, nullptr, argv, environ);
  posix_spawn_file_actions_destroy(&actions);
  if (rc != 0) {
    std::fprintf(stderr, "startup_probe: cannot start %s: %s\n", argv[0], std::strerror(rc));
    return -1;
  }
  return pid;
}

// Waits up to timeoutMs for the child to end; kills it when it does not.
// Returns true only for a normal exit with code 0.
bool Reap(pid_t pid, double timeoutMs, const char *name) {
  double start = NowMs();
  int status = 0;
  while (waitpid(pid, &status, WNOHANG) == 0) {
    if (NowMs() - start > timeoutMs) {
      kill(pid, SIGKILL);
      waitpid(pid, &status, 0);
      std::fprintf(stderr, "startup_probe: %s did not end in time\n", name);
      return false;
    }
    usleep(1000);
  }
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    std::fprintf(stderr, "startup_probe: %s ended with status %d\n", name, status);
    return false;
  }
  return true;
}

void AskToClose(Display *display, Window window) {
  XEvent event;
  std::memset(&event, 0, sizeof event);
  event.xclient.type = ClientMessage;
  event.xclient.window = window;
  event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
  event.xclient.format = 32;
  event.xclient.data.l[0] = (long)XInternAtom(display, "WM_DELETE_WINDOW", False);
  event.xclient.data.l[1] = CurrentTime;
  XSendEvent(display, window, False, NoEventMask, &event);
  XFlush(display);
}

// The first top-level window mapped after the spawn, or 0 on a time-out or
// when the child ends first. The root's substructure events show every
// top-level mapping, since no window manager reparents anything.
Window WaitForMap(Display *display, pid_t pid, double start) {
  pollfd fd = {ConnectionNumber(display), POLLIN, 0};
  while (NowMs() - start < kMapTimeoutMs) {
    while (XPending(display) > 0) {
      XEvent event;
      XNextEvent(display, &event);
      if (event.type == MapNotify && !event.xmap.override_redirect)
        return event.xmap.window;
    }
    int status = 0;
    if (waitpid(pid, &status, WNOHANG) == pid) {
      std::fprintf(stderr, "startup_probe: the program ended before showing a window\n");
      return 0;
    }
    poll(&fd, 1, 5);
  }
  std::fprintf(stderr, "startup_probe: no window was mapped in time\n");
  kill(pid, SIGKILL);
  waitpid(pid, nullptr, 0);
  return 0;
}

// One start timed to the mapping; a negative result is a failure.
double TimeMap(Display *display, char **argv) {
  XSync(display, True);
  double start = NowMs();
  pid_t pid = Spawn(argv);
  if (pid < 0)
    return -1;
  Window window = WaitForMap(display, pid, start);
  if (window == 0)
    return -1;
  double mapped = NowMs() - start;
  AskToClose(display, window);
  return Reap(pid, kExitTimeoutMs, argv[0]) ? mapped : -1;
}

double TimeExit(char **argv) {
  double start = NowMs();
  pid_t pid = Spawn(argv);
  if (pid < 0)
    return -1;
  return Reap(pid, kExitTimeoutMs, argv[0]) ? NowMs() - start : -1;
}

double Median(std::vector<double> times) {
  std::sort(times.begin(), times.end());
  size_t n = times.size();
  return n % 2 == 1 ? times[n / 2] : (times[n / 2 - 1] + times[n / 2]) / 2;
}

// Ratios of the pairs, Second[i] / First[i], sorted.
std::vector<double> Ratios(const std::vector<double> &first, const std::vector<double> &second) {
  std::vector<double> ratios;
  for (size_t i = 0; i < first.size(); ++i)
    ratios.push_back(second[i] / first[i]);
  std::sort(ratios.begin(), ratios.end());
  return ratios;
}

} // namespace

int main(int argc, char **argv) {
  bool map = argc >= 4 && std::strcmp(argv[1], "map") == 0;
  bool exit = argc >= 4 && std::strcmp(argv[1], "exit") == 0;
  bool pair = argc >= 6 && std::strcmp(argv[1], "pair") == 0;
  int runs = argc >= 4 ? std::atoi(argv[2]) : 0;
  char **second = nullptr;
  for (int i = 3; pair && i < argc; ++i) {
    if (std::strcmp(argv[i], "--") == 0) {
      argv[i] = nullptr; // ends the first command's arguments
      second = argv + i + 1;
      break;
    }
  }
  if ((!map && !exit && !pair) || (pair && (second == nullptr || *second == nullptr)) || runs < 1 || runs > 1000) {
    std::fputs("usage: startup_probe map|exit RUNS COMMAND [ARGS...]\n"
               "       startup_probe pair RUNS FIRST [ARGS...] -- SECOND [ARGS...]\n",
               stderr);
    return 2;
  }
  Display *display = nullptr;
  if (map || pair) {
    display = XOpenDisplay(nullptr);
    if (display == nullptr) {
      std::fputs("startup_probe: cannot open the display\n", stderr);
      return 1;
    }
    XSelectInput(display, DefaultRootWindow(display), SubstructureNotifyMask);
  }
  std::vector<double> times, seconds;
  for (int i = 0; i <= runs; ++i) {
    double t = exit ? TimeExit(argv + 3) : TimeMap(display, argv + 3);
    double u = pair ? TimeMap(display, second) : 0;
    if (t < 0 || u < 0)
      return 1;
    if (i > 0) {
      times.push_back(t);
      seconds.push_back(u);
    }
  }
  if (display != nullptr)
    XCloseDisplay(display);
  if (pair) {
    std::vector<double> ratios = Ratios(times, seconds);
    std::printf("%.2f %.2f %.3f %.3f %.3f\n", Median(times), Median(seconds), ratios.front(), Median(ratios),
                ratios.back());
  } else {
    std::printf("%.2f\n", Median(times));
  }
  return 0;
}
