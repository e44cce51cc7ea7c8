// The Save As dialog as a person meets it: it offers text files beside all
// files, starts in the folder the last report of this run went to, and asks
// before it replaces a file.
#include "dialog/gui_harness.h"
#include "platform/pmtest.h"

namespace {

class SaveDialogTest : public GuiTest {
protected:
  TempFolder Temp;

  // Computes a loan of Principal, then saves it to Target answering a
  // replace question with Replace; returns what the file should then hold.
  std::string ComputeAndSave(HWND Dialog, const char *Principal, const std::string &Target, bool Replace = true) {
    ComputeWith(Dialog, Principal, "6", "", RB_PAYMENT);
    PmTestAnswerFileDlg(Target, false, Replace);
    Click(Dialog, PB_SAVE);
    return ExpectedReport(Mort, Dialog);
  }
};

} // namespace

TEST_F(SaveDialogTest, OffersTextFilesBesideAllFiles) {
  RunDialog([this](HWND Dialog) { ComputeAndSave(Dialog, "100000", Temp / "loan.txt"); });
  ASSERT_EQ(PmTestFileDlgs().size(), 1u);
  EXPECT_EQ(PmTestFileDlgs()[0].Filters, (std::vector<std::string>{"Text files (*.txt)", "All files (*)"}));
}

TEST_F(SaveDialogTest, StartsInTheFolderOfTheLastSave) {
  TempFolder Other;
  RunDialog([&](HWND Dialog) {
    ComputeAndSave(Dialog, "100000", Temp / "first.txt");
    ComputeAndSave(Dialog, "50000", Other / "second.txt");
    ComputeAndSave(Dialog, "25000", Other / "third.txt");
  });
  ASSERT_EQ(PmTestFileDlgs().size(), 3u);
  EXPECT_EQ(PmTestFileDlgs()[1].Folder, Temp.Path());
  EXPECT_EQ(PmTestFileDlgs()[2].Folder, Other.Path());
}

TEST_F(SaveDialogTest, ReplacingAFileIsAskedFirst) {
  std::string Path = Temp / "loan.txt";
  std::string First, Second;
  RunDialog([&](HWND Dialog) {
    First = ComputeAndSave(Dialog, "100000", Path);
    // Declined: the dialog stays with the person, who cancels it.
    ComputeAndSave(Dialog, "50000", Path, false);
    EXPECT_EQ(ReadFile(Path), First);
    // Accepted: the new report replaces the old one.
    Second = ComputeAndSave(Dialog, "50000", Path, true);
  });
  EXPECT_EQ(ReadFile(Path), Second);
  EXPECT_NE(First, Second);
  ASSERT_EQ(PmTestFileDlgs().size(), 3u);
  EXPECT_EQ(PmTestFileDlgs()[0].ReplaceQuestion, "");
  EXPECT_NE(PmTestFileDlgs()[1].ReplaceQuestion.find("loan.txt"), std::string::npos);
  EXPECT_NE(PmTestFileDlgs()[2].ReplaceQuestion.find("loan.txt"), std::string::npos);
  EXPECT_TRUE(PmTestMessageBoxes().empty());
}
