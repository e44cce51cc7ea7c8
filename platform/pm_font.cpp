// The dialog's font, chosen each time its controls are placed: the desktop's
// font where every control's text fits the control's rectangle, a smaller
// size of it where some text would be cut, and a larger one where the
// controls are large, so that the text grows with them. The rectangles
// themselves are never touched.
#include <QAbstractButton>
#include <QApplication>
#include <QFontInfo>
#include <QFontMetrics>
#include <QLineEdit>
#include <QSpinBox>
#include <QStyle>
#include <QStyleOption>
#include <algorithm>

#include "platform/pm_table.h"

namespace {

constexpr int FONT_PX_MAX = 400;
// What an entry field must show whole besides its height: an amount of
// seven figures and cents.
constexpr char FIELD_SAMPLE[] = "1000000.00";
// The line edit's own margins inside its contents, left and right.
constexpr int EDIT_MARGINS = 4;

bool TextFits(const QFontMetrics &Metrics, const QString &Text, const QRect &Room) {
  return Metrics.horizontalAdvance(Text) <= Room.width() && Metrics.height() <= Room.height();
}

// The rooms are asked of the style with the metrics of the size being
// tried, since indicators and arrows grow with the text.
QRect ButtonRoom(QAbstractButton *Button, QStyle::SubElement Element, const QFontMetrics &Metrics) {
  QStyleOptionButton Option;
  Option.initFrom(Button);
  Option.fontMetrics = Metrics;
  Option.rect = Button->rect();
  Option.text = Button->text();
  return Button->style()->subElementRect(Element, &Option, Button);
}

QRect FieldRoom(QLineEdit *Field, const QFontMetrics &Metrics) {
  QStyleOptionFrame Option;
  Option.initFrom(Field);
  Option.fontMetrics = Metrics;
  Option.rect = Field->rect();
  Option.lineWidth = Field->hasFrame() ? Field->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &Option, Field) : 0;
  Option.state |= QStyle::State_Sunken;
  return Field->style()
      ->subElementRect(QStyle::SE_LineEditContents, &Option, Field)
      .adjusted(EDIT_MARGINS / 2, 0, -EDIT_MARGINS / 2, 0);
}

QRect SpinRoom(QSpinBox *Spin, const QFontMetrics &Metrics) {
  QStyleOptionSpinBox Option;
  Option.initFrom(Spin);
  Option.fontMetrics = Metrics;
  Option.rect = Spin->rect();
  Option.subControls = QStyle::SC_All;
  Option.frame = Spin->hasFrame();
  Option.buttonSymbols = Spin->buttonSymbols();
  return Spin->style()
      ->subControlRect(QStyle::CC_SpinBox, &Option, QStyle::SC_SpinBoxEditField, Spin)
      .adjusted(EDIT_MARGINS / 2, 0, -EDIT_MARGINS / 2, 0);
}

// Whether a control's text fits it in the given metrics; controls without
// a text of their own to fit (tables size their columns to their texts)
// always fit. A control counts unless it is hidden itself: the first fit
// comes before the dialog is shown.
bool ControlFits(const WINDOW *Control, const QFontMetrics &Metrics) {
  QWidget *Widget = Control->widget;
  if (!Widget || Widget->isHidden()) {
    return true;
  }
  switch (Control->kind) {
  case KIND_RADIOBUTTON:
  case KIND_PUSHBUTTON: {
    auto *Button = qobject_cast<QAbstractButton *>(Widget);
    QStyle::SubElement Room =
        Control->kind == KIND_RADIOBUTTON ? QStyle::SE_RadioButtonContents : QStyle::SE_PushButtonContents;
    return !Button || TextFits(Metrics, Button->text(), ButtonRoom(Button, Room, Metrics));
  }
  case KIND_ENTRYFIELD: {
    auto *Field = qobject_cast<QLineEdit *>(Widget);
    return !Field || TextFits(Metrics, QString::fromLatin1(FIELD_SAMPLE), FieldRoom(Field, Metrics));
  }
  case KIND_SPINBUTTON: {
    auto *Spin = qobject_cast<QSpinBox *>(Widget);
    if (!Spin) {
      return true;
    }
    // Its texts are the plain digits of its values, the limits the longest.
    QRect Room = SpinRoom(Spin, Metrics);
    return TextFits(Metrics, QString::number(Spin->maximum()), Room) &&
           TextFits(Metrics, QString::number(Spin->minimum()), Room);
  }
  case KIND_DIALOG:
  case KIND_SYSMENU:
  case KIND_CONTAINER:
    break;
  }
  return true;
}

QFont SizedFont(int PixelSize) {
  QFont Font = QApplication::font();
  Font.setPixelSize(PixelSize);
  return Font;
}

bool AllFit(const WINDOW *Dialog, int PixelSize) {
  QFontMetrics Metrics(SizedFont(PixelSize));
  return std::all_of(Dialog->children.begin(), Dialog->children.end(), [&Metrics](HWND Child) {
    const WINDOW *Control = WindowFromHandle(Child);
    return !Control || ControlFits(Control, Metrics);
  });
}

// The height of the shortest field or spin button, or 0 without any.
int ShortestFieldHeight(const WINDOW *Dialog) {
  int Shortest = 0;
  for (HWND Child : Dialog->children) {
    const WINDOW *Control = WindowFromHandle(Child);
    if (Control && Control->widget && (Control->kind == KIND_ENTRYFIELD || Control->kind == KIND_SPINBUTTON)) {
      int Height = Control->widget->height();
      Shortest = Shortest == 0 ? Height : std::min(Shortest, Height);
    }
  }
  return Shortest;
}

// The size the text should have: the desktop's, or larger where the fields
// are so tall that a line of it would fill less than half of one.
int WantedPixelSize(const WINDOW *Dialog) {
  int Desktop = std::clamp(QFontInfo(QApplication::font()).pixelSize(), FONT_PX_MIN, FONT_PX_MAX);
  int Line = QFontMetrics(SizedFont(Desktop)).height();
  int WantedLine = ShortestFieldHeight(Dialog) / 2;
  if (Line <= 0 || WantedLine <= Line) {
    return Desktop;
  }
  // Line height grows in proportion to the size; the estimate is then
  // corrected by the real metrics.
  int Size = std::clamp(Desktop * WantedLine / Line, Desktop, FONT_PX_MAX);
  while (Size < FONT_PX_MAX && QFontMetrics(SizedFont(Size)).height() < WantedLine) {
    ++Size;
  }
  while (Size > Desktop && QFontMetrics(SizedFont(Size)).height() > WantedLine) {
    --Size;
  }
  return Size;
}

} // namespace

void FitDialogFont(WINDOW *Dialog) {
  if (!Dialog || Dialog->kind != KIND_DIALOG || !Dialog->widget) {
    return;
  }
  int Size = WantedPixelSize(Dialog);
  while (Size > FONT_PX_MIN && !AllFit(Dialog, Size)) {
    --Size;
  }
  QFont Font = SizedFont(Size);
  if (Dialog->widget->font() != Font) {
    Dialog->widget->setFont(Font);
  }
}
