// The numeric spin button: limits, current value, and the value query that
// stores a ULONG where the caller points.
#include <QSpinBox>
#include <algorithm>

#include "platform/pm_table.h"

QWidget *CreateSpinButton(const DLGTITEM &, QWidget *Dialog) {
  QSpinBox *Spin = new QSpinBox(Dialog);
  // A spin button without limits holds 0 until it is given some.
  Spin->setRange(0, 0);
  return Spin;
}

MRESULT SpinMessage(WINDOW *Window, ULONG msg, MPARAM mp1, MPARAM mp2) {
  auto *Spin = qobject_cast<QSpinBox *>(Window->widget.data());
  if (!Spin) {
    return nullptr;
  }
  switch (msg) {
  case SPBM_SETLIMITS: {
    LONG Upper = LONGFROMMP(mp1);
    LONG Lower = LONGFROMMP(mp2);
    Spin->setRange(Lower, std::max(Lower, Upper));
    return MRFROMLONG(TRUE);
  }
  case SPBM_SETCURRENTVALUE:
    // QSpinBox clamps to its limits.
    Spin->setValue(LONGFROMMP(mp1));
    return MRFROMLONG(TRUE);
  case SPBM_QUERYVALUE: {
    // Text typed but not yet confirmed counts as the value.
    Spin->interpretText();
    if (auto *Value = static_cast<ULONG *>(PVOIDFROMMP(mp1))) {
      *Value = static_cast<ULONG>(Spin->value());
    }
    return MRFROMLONG(TRUE);
  }
  }
  return nullptr;
}
