// The GUI tests' harness: runs the real main dialog as start-up does and
// lets a test act on it, once shown, as a person would: type, click, read.
#pragma once

#include <QWidget>
#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "Korvane.h"
#include "support/support.h"
#include "ui/Dialogs.h"
#include "ui/KorvaneRC.h"

class QTableView;

class GuiTest : public ::testing::Test {
protected:
  void SetUp() override;
  void TearDown() override;
  // Called before the window system starts, for tests that change the
  // process environment first.
  virtual void BeforeInitialize() {}

  // Runs the dialog with MainDlgProc (or Proc); Steps act on it once it is
  // shown. A dialog that Steps left open is closed afterwards and noted.
  ULONG RunDialog(const std::function<void(HWND)> &Steps, PFNWP Proc = MainDlgProc);

  MORT Mort = {};
  HAB hab = NULLHANDLE;
  HMQ hmq = NULLHANDLE;
  bool StillOpen = false;
};

// The widget of one of the dialog's controls.
QWidget *Control(HWND Dialog, ULONG Id);
template <typename T> T *ControlAs(HWND Dialog, ULONG Id) {
  return qobject_cast<T *>(Control(Dialog, Id));
}

// Replaces a field's text by typing: select all, then the keys.
void TypeInto(HWND Dialog, ULONG Id, const std::string &Text);
// A left click in the middle of a button.
void Click(HWND Dialog, ULONG Id);
// Types the three amounts (empty leaves a field empty), picks the radio
// button for the unknown and clicks Compute.
void ComputeWith(HWND Dialog, const char *Principal, const char *APR, const char *Payment, ULONG RadioId);

// What the schedule table shows.
QTableView *Table(HWND Dialog);
int RowCount(HWND Dialog);
std::string Cell(HWND Dialog, int Row, int Column);
std::vector<std::string> Row(HWND Dialog, int Row);
std::vector<std::string> Titles(HWND Dialog);

// The text of a field, as shown.
std::string FieldText(HWND Dialog, ULONG Id);

// The report bytes expected for what the table shows now.
std::string ExpectedReport(const MORT &Mort, HWND Dialog);
