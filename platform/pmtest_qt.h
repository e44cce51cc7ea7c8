// Test access to the widgets behind the window layer's handles, for tests
// that drive the dialog with QTest as a person would. May be included by
// tests and benchmarks only.
#pragma once

#include <QWidget>

#include "platform/pm.h"

// The widget of a dialog or control, or null for an unknown handle.
QWidget *PmTestWidget(HWND hwnd);
// The smallest pixel size the layer gives a dialog's text: where a text
// does not fit its control even at this size, it is cut.
int PmTestSmallestFontPixels();
