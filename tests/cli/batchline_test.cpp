// One batch line read on its own, as the batch reads each: which bytes make
// a line bad wherever they stand, and fields longer than what is kept of
// them.
#include "cli/batchline.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct READ {
  BATCHSTATUS Status;
  std::string Reason;
  double Principal, APR;
};

// The line read and solved with the header principal,apr,months.
READ ReadLine(const std::string &Line) {
  static MORT Mort = {};
  if (Mort.MonthName[0][0] == '\0')
    Initialize(&Mort);
  static const BATCHKEEP Keep = {};
  BATCHHEADER Header;
  char Reason[BATCH_REASON_MAX];
  EXPECT_TRUE(ReadBatchHeader("principal,apr,months", 20, &Keep, 0, FALSE, &Header, Reason));
  BATCHDEFAULTS Defaults = {};
  Defaults.Radio = SOLVE_PAYMENT;
  Defaults.FirstPayment = {1, 2, 2025};
  static BATCHLOAN Loan;
  ReadBatchLoan(Line.data(), Line.size(), &Header, &Defaults, &Mort, &Loan);
  return {Loan.Status, Loan.szReason, Loan.Loan.Principal, Loan.Loan.APR};
}

const char CONTROL[] = "the line holds a control character";

// Every byte below 0x20 but the tab, and 0x7f, at every place of lines
// that span several eight-byte groups, also right after bytes above ASCII;
// and the bytes around those, which are no control characters, nowhere
// taken for one.
TEST(BatchLine, AControlByteIsFoundWhereverItStands) {
  const std::string Lines[] = {"250000.00,6.125,360", " 250000.00  ,\t6.125\t,   360   ", "1,2,3"};
  const std::string Single("\0\x01\x08\n\x0b\r\x1b\x1f\x7f", 9);
  std::vector<std::string> Controls = {"\xff\x01", "\x80\x7f", "\x1f\xa0"};
  for (char Byte : Single)
    Controls.push_back(std::string(1, Byte));
  const char *const Others[] = {"\t", " ", "\x20\x21", "~", "\x80", "\x9f", "\xa0", "\xc2\xa0", "\xff", "\xfe\x7e"};
  for (const std::string &Line : Lines) {
    ASSERT_EQ(ReadLine(Line).Status, BATCH_OK) << Line;
    for (std::size_t At = 0; At <= Line.size(); ++At) {
      for (const std::string &Byte : Controls) {
        std::string Bad = Line;
        Bad.insert(At, Byte);
        READ Read = ReadLine(Bad);
        ASSERT_EQ(Read.Status, BATCH_INVALID) << At << " in " << Line;
        ASSERT_EQ(Read.Reason, CONTROL) << At << " in " << Line;
      }
      for (const char *Byte : Others) {
        std::string Other = Line;
        Other.insert(At, Byte);
        ASSERT_NE(ReadLine(Other).Reason, CONTROL) << At << " in " << Line;
      }
    }
  }
}

// A field keeps its first 63 bytes; blanks and tabs past them are the
// field's trailing blanks, anything else makes it too long, quoted or not.
TEST(BatchLine, AFieldIsCutAtWhatItKeeps) {
  const std::string Cut = "principal '10000' is not a number in the comma dialect (longer than 31 characters)";
  const std::string Quoted = "principal '\"10000' is not a number in the comma dialect (longer than 31 characters)";
  const std::string Kept(57, ' '), Over(58, ' '), Blanks(70, ' '), Between(30, ' ');
  const struct {
    std::string Principal;
    BATCHSTATUS Status;
    std::string Reason;
  } Cases[] = {
      {Kept + "100000",                BATCH_OK,      ""    },
      {"100000" + Blanks + "\t \t",    BATCH_OK,      ""    },
      {"\"100000" + Blanks + "\"",     BATCH_OK,      ""    },
      {Over + "100000",                BATCH_INVALID, Cut   },
      {"\"" + Over + "100000\"",       BATCH_INVALID, Cut   },
      {"\"" + Kept + "\"\"100000\"",   BATCH_INVALID, Quoted},
      {Over + "10000" + Between + "x", BATCH_INVALID, Cut   },
  };
  for (const auto &Case : Cases) {
    READ Read = ReadLine(Case.Principal + ",6,360");
    EXPECT_EQ(Read.Status, Case.Status) << Case.Principal;
    EXPECT_EQ(Read.Reason, Case.Reason) << Case.Principal;
    if (Case.Status == BATCH_OK) {
      EXPECT_EQ(Read.Principal, 100000);
    }
  }
}

// Fields of every length up to past what is kept, blanks around them, so
// that each separator stands at every place of the line's eight-byte
// groups: each field is read whole, and the first is cut where it keeps no
// more.
TEST(BatchLine, EachFieldEndsAtItsSeparator) {
  for (std::size_t Before = 0; Before <= 60; ++Before) {
    for (std::size_t After = 0; After < 10; ++After) {
      for (std::size_t Second = 0; Second < 10; ++Second) {
        const std::string Line = std::string(Before, ' ') + "100000" + std::string(After, ' ') + "," +
                                 std::string(Second, '\t') + "6.5" + std::string(After, '\t') + ",360";
        READ Read = ReadLine(Line);
        if (Before + 6 > 63) {
          ASSERT_EQ(Read.Status, BATCH_INVALID) << Line;
          continue;
        }
        ASSERT_EQ(Read.Status, BATCH_OK) << Line;
        ASSERT_EQ(Read.Principal, 100000) << Line;
        ASSERT_EQ(Read.APR, 6.5) << Line;
      }
    }
  }
}

} // namespace
