// The Save As file dialog: Qt's own (never the desktop's), so that it looks
// and behaves the same everywhere; the chosen path comes back as bytes. It
// starts where the last file of this run went, offers text files beside
// all files, and asks before a file is replaced.
#include <QApplication>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <cstring>

#include "platform/pm_table.h"

namespace {

// What a modal file dialog returns once it has been shown.
constexpr HWND DIALOG_SHOWN = TRUE;
// lSRC when the chosen path does not fit szFullFile.
constexpr LONG FDS_SRC_PATHTOOLONG = 1;

// Where the last chosen file lies; empty until one is chosen.
QString SaveFolder;

// A name with wildcards only filters the list; it offers no name.
QString OfferedName(const char *szFullFile) {
  QString Name = QFile::decodeName(QByteArray(szFullFile, static_cast<qsizetype>(strnlen(szFullFile, CCHMAXPATH))));
  return Name.contains('*') || Name.contains('?') ? QString() : Name;
}

constexpr char TEXT_FILTER[] = "Text files (*.txt)";
constexpr char ALL_FILTER[] = "All files (*)";

// Completes the typed name before the dialog asks about replacing a file,
// so that the question names the file that will be written.
class SaveAsDialog : public QFileDialog {
public:
  SaveAsDialog(QWidget *Owner, const QString &Title) : QFileDialog(Owner, Title) {}

protected:
  void accept() override {
    CompleteSaveName(this);
    QFileDialog::accept();
  }
};

} // namespace

void CompleteSaveName(QFileDialog *Dialog) {
  const QStringList Typed = Dialog->selectedFiles();
  if (Typed.size() != 1 || Dialog->selectedNameFilter() != QLatin1String(TEXT_FILTER)) {
    return;
  }
  QFileInfo Name(Typed.first());
  if (Name.fileName().isEmpty() || Name.fileName().contains(u'.') || Name.exists() || Name.isSymLink()) {
    return;
  }
  Dialog->selectFile(Typed.first() + QStringLiteral(".txt"));
}

void ForgetSaveFolder() {
  SaveFolder.clear();
}

HWND WinFileDlg(HWND, HWND hwndOwner, PFILEDLG pfild) {
  if (!pfild) {
    return NULLHANDLE;
  }
  pfild->lReturn = 0;
  pfild->lSRC = 0;
  if (pfild->cbSize != sizeof(FILEDLG) || !qApp) {
    return NULLHANDLE;
  }
  WINDOW *Owner = WindowFromHandle(hwndOwner);
  SaveAsDialog Dialog(Owner ? Owner->widget.data() : nullptr,
                      QString::fromLatin1(pfild->pszTitle ? pfild->pszTitle : "Save As"));
  Dialog.setOption(QFileDialog::DontUseNativeDialog);
  Dialog.setAcceptMode(QFileDialog::AcceptSave);
  Dialog.setFileMode(QFileDialog::AnyFile);
  Dialog.setNameFilters({QString::fromLatin1(TEXT_FILTER), QString::fromLatin1(ALL_FILTER)});
  Dialog.setWindowModality(Qt::ApplicationModal);
  if (!SaveFolder.isEmpty()) {
    Dialog.setDirectory(SaveFolder);
  }
  QString Name = OfferedName(pfild->szFullFile);
  if (!Name.isEmpty()) {
    Dialog.selectFile(Name);
  }
  ArmFileDlgAnswer();
  if (Dialog.exec() != QDialog::Accepted || Dialog.selectedFiles().isEmpty()) {
    return DIALOG_SHOWN;
  }
  QByteArray Path = QFile::encodeName(Dialog.selectedFiles().first());
  if (static_cast<std::size_t>(Path.size()) >= CCHMAXPATH) {
    pfild->lSRC = FDS_SRC_PATHTOOLONG;
    return DIALOG_SHOWN;
  }
  SaveFolder = QFileInfo(Dialog.selectedFiles().first()).absolutePath();
  std::memcpy(pfild->szFullFile, Path.constData(), static_cast<std::size_t>(Path.size()));
  pfild->szFullFile[Path.size()] = '\0';
  pfild->lReturn = DID_OK;
  return DIALOG_SHOWN;
}
