// The yardstick for the desktop program's start-up time: the smallest Qt
// program that runs one empty dialog modally, as the desktop program runs its
// main dialog. bench/startup times both from start to the window's mapping.
#include <QApplication>
#include <QDialog>

int main(int argc, char **argv) {
  QApplication app(argc, argv);
  QDialog dialog;
  dialog.setWindowTitle(QStringLiteral("Reference"));
  dialog.exec();
  return 0;
}
