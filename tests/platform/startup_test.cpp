// The window system starts once per anchor block, and not at all, at once
// and without a window, when no display can be reached.
#include <cstdlib>
#include <gtest/gtest.h>
#include <optional>
#include <string>

#include "platform/pm.h"

namespace {

// Sets an environment variable for one scope, or removes it (nullopt).
class ScopedEnv {
public:
  ScopedEnv(const char *Name, std::optional<std::string> Value) : Name(Name) {
    if (const char *Old = std::getenv(Name)) {
      Saved = Old;
    }
    if (Value) {
      setenv(Name, Value->c_str(), 1);
    } else {
      unsetenv(Name);
    }
  }
  ~ScopedEnv() {
    if (Saved) {
      setenv(Name, Saved->c_str(), 1);
    } else {
      unsetenv(Name);
    }
  }

private:
  const char *Name;
  std::optional<std::string> Saved;
};

} // namespace

TEST(Startup, NoDisplayGivesNoAnchorBlock) {
  struct CASE {
    const char *Name;
    std::optional<std::string> Platform, Display;
  };
  const CASE Cases[] = {
      {"x11 asked for, no DISPLAY",    std::string("xcb"), std::nullopt        },
      {"default platform, no DISPLAY", std::nullopt,       std::nullopt        },
      {"unreachable display",          std::string("xcb"), std::string(":4242")},
  };
  for (const CASE &Case : Cases) {
    SCOPED_TRACE(Case.Name);
    ScopedEnv Wayland("WAYLAND_DISPLAY", std::nullopt);
    ScopedEnv Platform("QT_QPA_PLATFORM", Case.Platform);
    ScopedEnv Display("DISPLAY", Case.Display);
    EXPECT_EQ(WinInitialize(0), NULLHANDLE);
  }
}

TEST(Startup, OneQueuePerAnchorBlock) {
  HAB hab = WinInitialize(0);
  ASSERT_NE(hab, NULLHANDLE);
  EXPECT_EQ(WinInitialize(0), NULLHANDLE);
  HMQ hmq = WinCreateMsgQueue(hab, 0);
  EXPECT_NE(hmq, NULLHANDLE);
  EXPECT_EQ(WinCreateMsgQueue(hab, 0), NULLHANDLE);
  EXPECT_TRUE(WinDestroyMsgQueue(hmq));
  EXPECT_TRUE(WinTerminate(hab));
}
