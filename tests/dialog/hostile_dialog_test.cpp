// Inputs the calculator has no answer for, typed into the real dialog: no
// refusal is invented, the IEEE results show as their words, a result too
// long for its field reads "overflow", the spin button keeps its limits and
// the table its 65535 rows.
#include <QSpinBox>

#include "dialog/gui_harness.h"
#include "platform/pmtest.h"

namespace {

struct FIELDCASE {
  const char *Name;
  ULONG Radio;
  const char *Principal, *APR, *Payment;
  int Months;
  ULONG ResultField;
  const char *Result;
  int Rows;
};

class HostileDialog : public GuiTest {};

} // namespace

TEST_F(HostileDialog, ResultsOutsideTheFormulasShowAsWordsOrOverflow) {
  const FIELDCASE Cases[] = {
      {"payment over 0 months",  RB_PAYMENT,   "1000",  "6",     "",     0,   EF_PAYMENT,   "infinity",  0  },
      {"rate lost beside 1",     RB_PAYMENT,   "1000",  "1e-15", "",     12,  EF_PAYMENT,   "infinity",  12 },
      {"apr with principal 0",   RB_APR,       "0",     "",      "100",  12,  EF_APR,       "nan",       12 },
      {"huge rate to the 480th", RB_PRINCIPAL, "",      "1e6",   "100",  480, EF_PRINCIPAL, "nan",       480},
      {"infinite principal",     RB_PAYMENT,   "inf",   "6",     "",     12,  EF_PAYMENT,   "infinity",  12 },
      {"payment too long",       RB_PAYMENT,   "1e31",  "6",     "",     360, EF_PAYMENT,   "overflow",  360},
      {"negative, too long",     RB_PAYMENT,   "-1e31", "6",     "",     360, EF_PAYMENT,   "-overflow", 360},
      {"principal too long",     RB_PRINCIPAL, "",      "6",     "1e30", 360, EF_PRINCIPAL, "overflow",  360},
  };
  RunDialog([&Cases](HWND Dialog) {
    for (const FIELDCASE &Case : Cases) {
      SCOPED_TRACE(Case.Name);
      ControlAs<QSpinBox>(Dialog, SPB_MONTHS)->setValue(Case.Months);
      ComputeWith(Dialog, Case.Principal, Case.APR, Case.Payment, Case.Radio);
      std::string Shown = FieldText(Dialog, Case.ResultField);
      // The sign of a not-a-number depends on how it arose.
      EXPECT_EQ(Shown == "-nan" ? "nan" : Shown, Case.Result);
      EXPECT_EQ(RowCount(Dialog), Case.Rows);
    }
  });
}

TEST_F(HostileDialog, MonthsOutsideTheSpinRangeKeepItsLimitsAndTheTableItsRows) {
  const struct {
    const char *Name;
    const char *Principal, *APR, *Payment;
    int Spin, Rows;
  } Cases[] = {
      {"beyond the table",       "100000", "0.001", "0.0834", 480, 65535},
      {"beyond the spin button", "1000",   "0",     "1",      480, 1000 },
      {"negative count",         "-1000",  "0",     "300",    0,   0    },
  };
  RunDialog([&Cases](HWND Dialog) {
    for (const auto &Case : Cases) {
      SCOPED_TRACE(Case.Name);
      ComputeWith(Dialog, Case.Principal, Case.APR, Case.Payment, RB_MONTHS);
      EXPECT_EQ(ControlAs<QSpinBox>(Dialog, SPB_MONTHS)->value(), Case.Spin);
      EXPECT_EQ(RowCount(Dialog), Case.Rows);
    }
  });
}

TEST_F(HostileDialog, SaveBeforeAnySuccessWritesZerosAndNoRows) {
  TempFolder Folder;
  std::string Path = Folder / "loan.txt";
  RunDialog([&Path](HWND Dialog) {
    // The first Compute is refused, yet it enables Save.
    PmTestAnswerMessageBoxes(1);
    ComputeWith(Dialog, "1200", "12", "12", RB_MONTHS);
    PmTestAnswerFileDlg(Path);
    Click(Dialog, PB_SAVE);
  });
  EXPECT_EQ(ReadFile(Path), "OS/2 Zelvaro v1.00\r\n\r\n"
                            "Principal: 0.00   APR: 0.000%   # of months: 0   Payment: 0.00\r\n\r\n"
                            "Date          Principal    Interest    Remaining Principal   Total Interest\r\n"
                            "---------------------------------------------------------------------------\r\n");
}
