// The main of the tests on real widgets: Qt's offscreen platform, no display.
// Qt's private runtime folder is one of the run's own, so that the run
// leaves nothing in the temporary folder.
#include <cstdlib>
#include <gtest/gtest.h>

#include "support/support.h"

int main(int argc, char **argv) {
  setenv("QT_QPA_PLATFORM", "offscreen", 1);
  TempFolder Runtime;
  setenv("XDG_RUNTIME_DIR", Runtime.Path().c_str(), 1);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
