// A country setting with a decimal comma changes no number the dialog reads,
// shows or saves: the application object takes the locale from the
// environment, the number texts never consult it.
#include <clocale>
#include <cstdlib>

#include "dialog/gui_harness.h"
#include "platform/pmtest.h"

namespace {

class GermanLocaleTest : public GuiTest {
protected:
  void BeforeInitialize() override {
    Available = std::setlocale(LC_ALL, "de_DE.UTF-8") != nullptr;
    std::setlocale(LC_ALL, "C");
    setenv("LC_ALL", "de_DE.UTF-8", 1);
  }
  void TearDown() override {
    GuiTest::TearDown();
    unsetenv("LC_ALL");
    std::setlocale(LC_ALL, "C");
  }
  bool Available = false;
};

} // namespace

TEST_F(GermanLocaleTest, NumbersKeepTheirPoint) {
  if (!Available) {
    GTEST_SKIP() << "de_DE.UTF-8 is not installed";
  }
  TempFolder Folder;
  std::string Path = Folder / "loan.txt";
  std::string Expected;
  RunDialog([&](HWND Dialog) {
    // Whatever the application object left of it, the process now uses the
    // decimal comma for everything the C library formats or reads.
    std::setlocale(LC_ALL, "");
    ASSERT_STREQ(std::localeconv()->decimal_point, ",");
    ComputeWith(Dialog, "100000", "6", "", RB_PAYMENT);
    EXPECT_EQ(FieldText(Dialog, EF_PAYMENT), "599.55");
    EXPECT_EQ(Row(Dialog, 0)[2], "500.00");
    ComputeWith(Dialog, "", "6.5", "599.55", RB_PRINCIPAL);
    EXPECT_EQ(FieldText(Dialog, EF_PRINCIPAL), "94855.30");
    PmTestAnswerFileDlg(Path);
    Click(Dialog, PB_SAVE);
    Expected = ExpectedReport(Mort, Dialog);
  });
  EXPECT_EQ(ReadFile(Path), Expected);
  EXPECT_NE(Expected.find("APR: 6.500%"), std::string::npos);
}
