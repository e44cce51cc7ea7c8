// The main of the tests on real widgets: Qt's offscreen platform, no display.
// Qt's private runtime folder is one of the run's own, so that the run
// leaves nothing in the temporary folder. Qt's settings (where the file
// dialog keeps its history) point below a file, where no folder can be
// made: the run writes nothing into the user's home, and no settings file
// is rewritten while a test counts the writes on a saved file. The text is
// in one font family whatever the machine's default: "--font=FAMILY",
// DejaVu Sans without it.
#include <cstdlib>
#include <cstring>
#include <gtest/gtest.h>

#include "support/support.h"

namespace {

constexpr char FONT_OPTION[] = "--font=";

std::string FontFamily(int argc, char **argv) {
  std::string Family = "DejaVu Sans";
  for (int I = 1; I < argc; ++I) {
    if (std::strncmp(argv[I], FONT_OPTION, sizeof FONT_OPTION - 1) == 0) {
      Family = argv[I] + sizeof FONT_OPTION - 1;
    }
  }
  return Family;
}

} // namespace

int main(int argc, char **argv) {
  setenv("QT_QPA_PLATFORM", "offscreen", 1);
  TempFolder Runtime;
  setenv("XDG_RUNTIME_DIR", Runtime.Path().c_str(), 1);
  setenv("XDG_CONFIG_HOME", "/dev/null/settings", 1);
  TempFolder Fonts;
  UsePrivateFonts(Fonts, FontFamily(argc, argv));
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
