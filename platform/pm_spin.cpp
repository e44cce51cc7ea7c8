// The numeric spin button: limits, current value, and the value query that
// stores a ULONG where the caller points. A typed number beyond a limit is
// kept while typing and becomes that limit, visibly, once it is taken.
#include <QKeyEvent>
#include <QLineEdit>
#include <QSpinBox>
#include <algorithm>

#include "platform/pm_table.h"

namespace {

// Digits, after an optional minus sign.
bool IsWholeNumber(const QString &Text) {
  qsizetype Start = Text.startsWith(u'-') ? 1 : 0;
  if (Text.size() <= Start) {
    return false;
  }
  return std::all_of(Text.begin() + Start, Text.end(), [](QChar Char) { return Char >= u'0' && Char <= u'9'; });
}

class SpinButton : public QSpinBox {
public:
  explicit SpinButton(QWidget *Parent) : QSpinBox(Parent) {
    setCorrectionMode(QAbstractSpinBox::CorrectToNearestValue);
  }

protected:
  // The toolkit refuses the digit that takes a number past the upper limit,
  // so 600 would read 60; any whole number may be typed and is clamped.
  QValidator::State validate(QString &Input, int &Pos) const override {
    QValidator::State State = QSpinBox::validate(Input, Pos);
    bool Typing = IsWholeNumber(Input) || Input == u'-';
    return State == QValidator::Invalid && Typing ? QValidator::Intermediate : State;
  }

  void fixup(QString &Input) const override {
    if (!IsWholeNumber(Input)) {
      QSpinBox::fixup(Input);
      return;
    }
    // Read with saturation, so that no length of number overflows.
    constexpr long long Ceiling = 1LL << 40;
    long long Number = 0;
    for (QChar Char : Input) {
      if (Char != u'-') {
        Number = std::min(Number * 10 + (Char.unicode() - u'0'), Ceiling);
      }
    }
    if (Input.startsWith(u'-')) {
      Number = -Number;
    }
    Input = textFromValue(static_cast<int>(std::clamp<long long>(Number, minimum(), maximum())));
  }

  void keyPressEvent(QKeyEvent *Event) override {
    if (IsAltTyping(Event)) {
      Event->ignore();
      return;
    }
    QSpinBox::keyPressEvent(Event);
  }
};

} // namespace

QWidget *CreateSpinButton(const DLGTITEM &, QWidget *Dialog) {
  QSpinBox *Spin = new SpinButton(Dialog);
  // Its value is shown, typed and read in plain Latin digits without group
  // separators, as every number text of the program is, whatever the
  // country setting's own digits.
  Spin->setLocale(QLocale::c());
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
    // Text typed but not yet confirmed counts as the value, clamped.
    Spin->interpretText();
    if (auto *Value = static_cast<ULONG *>(PVOIDFROMMP(mp1))) {
      *Value = static_cast<ULONG>(Spin->value());
    }
    return MRFROMLONG(TRUE);
  }
  }
  return nullptr;
}
