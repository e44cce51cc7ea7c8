// The yardstick for the desktop program's start-up time: the smallest Qt
// program that runs one empty dialog modally, as the desktop program runs its
// main dialog. bench/startup times both from start to the window's mapping.
//
// With the argument "label" the dialog also holds one line of text, which
// brings in the font set-up that any dialog showing text pays before it maps.
#include <QApplication>
#include <QDialog>
#include <QLabel>

#include <cstring>

int main(int argc, char **argv) {
  bool withLabel = argc > 1 && std::strcmp(argv[1], "label") == 0;
  QApplication app(argc, argv);
  QDialog dialog;
  dialog.setWindowTitle(QStringLiteral("Reference"));
  if (withLabel)
    new QLabel(QStringLiteral("Principal"), &dialog); // owned by the dialog
  dialog.exec();
  return 0;
}
