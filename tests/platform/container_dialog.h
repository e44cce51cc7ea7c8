// A dialog of the tests' own with one container and no procedure of the
// program: the window layer's container tested without the main dialog, so
// these tests link the layer alone.
#pragma once

#include <functional>
#include <gtest/gtest.h>

#include "platform/pm.h"

// The container's id in the test dialog.
inline constexpr ULONG CNR_TEST = 10;

class ContainerTest : public ::testing::Test {
protected:
  void SetUp() override;
  void TearDown() override;

  // Runs the test dialog; Steps act on it once it is shown, and the dialog
  // is closed afterwards.
  void RunDialog(const std::function<void(HWND)> &Steps);

  HAB hab = NULLHANDLE;
  HMQ hmq = NULLHANDLE;
};

// The rows the container's table shows.
int RowCount(HWND Dialog);
