// Entry fields hold at most the 31 characters that Compute reads, so the
// value shown is the value computed; a read never overruns the caller's
// buffer.
#include <QLineEdit>

#include "dialog/gui_harness.h"

TEST_F(GuiTest, FieldAcceptsExactlyWhatComputeReads) {
  RunDialog([](HWND Dialog) {
    // 31 sevens, then a 5 that would change the amount were it kept.
    TypeInto(Dialog, EF_PRINCIPAL, std::string(31, '7') + "5");
    EXPECT_EQ(FieldText(Dialog, EF_PRINCIPAL), std::string(31, '7'));
    char Read[32];
    WinQueryDlgItemText(Dialog, EF_PRINCIPAL, sizeof Read, Read);
    EXPECT_EQ(std::string(Read), FieldText(Dialog, EF_PRINCIPAL));
  });
}

TEST_F(GuiTest, ReadCopiesWhatFitsAndTerminates) {
  struct CASE {
    LONG cchBuffer;
    LONG Length;
    std::string Text;
  };
  const CASE Cases[] = {
      {32, 31, std::string(31, '7')}, // all the field holds, and the terminator
      {5,  4,    "7777"               },
      {1,  0,    ""},
  };
  RunDialog([&Cases](HWND Dialog) {
    TypeInto(Dialog, EF_APR, std::string(32, '7'));
    for (const CASE &Case : Cases) {
      SCOPED_TRACE(Case.cchBuffer);
      char Buffer[40];
      std::memset(Buffer, '#', sizeof Buffer);
      EXPECT_EQ(WinQueryDlgItemText(Dialog, EF_APR, Case.cchBuffer, Buffer), Case.Length);
      EXPECT_EQ(std::string(Buffer), Case.Text);
      EXPECT_EQ(Buffer[Case.cchBuffer], '#');
    }
    char Untouched = '#';
    EXPECT_EQ(WinQueryDlgItemText(Dialog, EF_APR, 0, &Untouched), 0);
    EXPECT_EQ(Untouched, '#');
  });
}
