// Entry fields hold at most 32 characters, and a read never overruns the
// caller's buffer.
#include <QLineEdit>

#include "dialog/gui_harness.h"

TEST_F(GuiTest, FieldAcceptsAtMost32Characters) {
  RunDialog([](HWND Dialog) {
    TypeInto(Dialog, EF_PRINCIPAL, std::string(40, '7'));
    EXPECT_EQ(FieldText(Dialog, EF_PRINCIPAL), std::string(32, '7'));
  });
}

TEST_F(GuiTest, ReadCopiesWhatFitsAndTerminates) {
  struct CASE {
    LONG cchBuffer;
    LONG Length;
    std::string Text;
  };
  const CASE Cases[] = {
      {32, 31, std::string(31, '7')}, // the field holds 32; one place is the terminator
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
