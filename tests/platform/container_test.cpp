// The table's records: allocated in one block, inserted no further than the
// chain reaches, walked in table order, and freed on removal.
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "Korvane.h"
#include "container_dialog.h"

namespace {

MRESULT SendTable(HWND Dialog, ULONG Msg, MPARAM mp1, MPARAM mp2) {
  return WinSendDlgItemMsg(Dialog, CNR_TEST, Msg, mp1, mp2);
}

PMORTRECORD Allocate(HWND Dialog, USHORT Count) {
  return static_cast<PMORTRECORD>(
      SendTable(Dialog, CM_ALLOCRECORD, MPFROMULONG(sizeof(MORTRECORD) - sizeof(MINIRECORDCORE)), MPFROMSHORT(Count)));
}

LONG Insert(HWND Dialog, PMORTRECORD First, ULONG Count) {
  RECORDINSERT RecordInsert = {};
  RecordInsert.cb = sizeof RecordInsert;
  RecordInsert.pRecordOrder = reinterpret_cast<PMINIRECORDCORE>(static_cast<std::uintptr_t>(CMA_FIRST));
  RecordInsert.zOrder = CMA_TOP;
  RecordInsert.cRecordsInsert = Count;
  return LONGFROMMR(SendTable(Dialog, CM_INSERTRECORD, First, &RecordInsert));
}

PMINIRECORDCORE Next(HWND Dialog, const void *Record) {
  return static_cast<PMINIRECORDCORE>(
      SendTable(Dialog, CM_QUERYRECORD, const_cast<void *>(Record), MPFROM2SHORT(CMA_NEXT, CMA_ITEMORDER)));
}

// The rows as the report writer walks them: first, then next until NULL.
std::vector<PMINIRECORDCORE> Walk(HWND Dialog) {
  std::vector<PMINIRECORDCORE> Rows;
  for (auto Row = static_cast<PMINIRECORDCORE>(
           SendTable(Dialog, CM_QUERYRECORD, nullptr, MPFROM2SHORT(CMA_FIRST, CMA_ITEMORDER)));
       Row; Row = Next(Dialog, Row)) {
    Rows.push_back(Row);
  }
  return Rows;
}

// The record Index steps along an allocated chain.
PMINIRECORDCORE Core(PMORTRECORD First, int Index) {
  PMINIRECORDCORE Record = &First->RecordCore;
  for (int I = 0; I < Index; ++I) {
    Record = Record->preccNextRecord;
  }
  return Record;
}

const char *Bytes(const void *Pointer) {
  return static_cast<const char *>(Pointer);
}

} // namespace

TEST_F(ContainerTest, AllocationIsOneZeroedChain) {
  RunDialog([](HWND Dialog) {
    EXPECT_EQ(Allocate(Dialog, 0), nullptr);
    PMORTRECORD First = Allocate(Dialog, 3);
    ASSERT_NE(First, nullptr);
    int Count = 0;
    for (PMINIRECORDCORE Record = &First->RecordCore; Record; Record = Record->preccNextRecord, ++Count) {
      EXPECT_EQ(Record->cb, sizeof(MORTRECORD));
      EXPECT_EQ(reinterpret_cast<PMORTRECORD>(Record)->DateString, nullptr);
    }
    EXPECT_EQ(Count, 3);
    Insert(Dialog, First, 3);
  });
}

TEST_F(ContainerTest, InsertStopsWhereTheChainEnds) {
  RunDialog([](HWND Dialog) {
    // More rows asked for than the chain holds: only the chain is inserted.
    EXPECT_EQ(Insert(Dialog, Allocate(Dialog, 3), 10), 3);
    EXPECT_EQ(RowCount(Dialog), 3);
    // A record the table never allocated is not inserted.
    MORTRECORD Foreign = {};
    EXPECT_EQ(Insert(Dialog, &Foreign, 1), 3);
    // A chain that loops back is inserted once.
    PMORTRECORD Loop = Allocate(Dialog, 2);
    Loop[1].RecordCore.preccNextRecord = &Loop[0].RecordCore;
    EXPECT_EQ(Insert(Dialog, Loop, 100), 5);
  });
}

TEST_F(ContainerTest, QueryWalksRowsInTableOrder) {
  RunDialog([](HWND Dialog) {
    EXPECT_EQ(SendTable(Dialog, CM_QUERYRECORD, nullptr, MPFROM2SHORT(CMA_FIRST, CMA_ITEMORDER)), nullptr);
    // Four rows as the schedule of 1000 paid back at 300 a month reads them.
    PMORTRECORD Rows = Allocate(Dialog, 4);
    const char *const Parts[] = {"300.00", "300.00", "300.00", "100.00"};
    for (int I = 0; I < 4; ++I) {
      std::strcpy(Rows[I].Money[0], Parts[I]);
    }
    Insert(Dialog, Rows, 4);
    std::vector<std::string> Principal;
    for (auto Row = static_cast<PMORTRECORD>(
             SendTable(Dialog, CM_QUERYRECORD, nullptr, MPFROM2SHORT(CMA_FIRST, CMA_ITEMORDER)));
         Row; Row = static_cast<PMORTRECORD>(
                  SendTable(Dialog, CM_QUERYRECORD, Row, MPFROM2SHORT(CMA_NEXT, CMA_ITEMORDER)))) {
      Principal.push_back(Row->Money[0]);
    }
    EXPECT_EQ(Principal, (std::vector<std::string>{"300.00", "300.00", "300.00", "100.00"}));
    SendTable(Dialog, CM_REMOVERECORD, nullptr, MPFROM2SHORT(0, CMA_FREE));
    EXPECT_EQ(RowCount(Dialog), 0);
    EXPECT_EQ(SendTable(Dialog, CM_QUERYRECORD, nullptr, MPFROM2SHORT(CMA_FIRST, CMA_ITEMORDER)), nullptr);
  });
}

TEST_F(ContainerTest, RecordsAreInsertedOnce) {
  RunDialog([](HWND Dialog) {
    PMORTRECORD Old = Allocate(Dialog, 3);
    EXPECT_EQ(Insert(Dialog, Old, 3), 3);
    // The same chain again adds nothing.
    EXPECT_EQ(Insert(Dialog, Old, 3), 3);
    // A chain that runs into a row stops before it.
    PMORTRECORD New = Allocate(Dialog, 2);
    Core(New, 1)->preccNextRecord = Core(Old, 1);
    EXPECT_EQ(Insert(Dialog, New, 10), 5);
    EXPECT_EQ(Walk(Dialog),
              (std::vector<PMINIRECORDCORE>{Core(New, 0), Core(New, 1), Core(Old, 0), Core(Old, 1), Core(Old, 2)}));
    // Removed without being freed, the records can be inserted again.
    SendTable(Dialog, CM_REMOVERECORD, nullptr, MPFROM2SHORT(0, 0));
    EXPECT_EQ(Next(Dialog, Core(Old, 0)), nullptr);
    EXPECT_EQ(Insert(Dialog, Old, 3), 3);
    EXPECT_EQ(Walk(Dialog), (std::vector<PMINIRECORDCORE>{Core(Old, 0), Core(Old, 1), Core(Old, 2)}));
  });
}

TEST_F(ContainerTest, InsertStopsAtAPointerBetweenRecords) {
  RunDialog([](HWND Dialog) {
    PMORTRECORD Records = Allocate(Dialog, 3);
    Core(Records, 0)->preccNextRecord =
        reinterpret_cast<PMINIRECORDCORE>(reinterpret_cast<char *>(Core(Records, 1)) + sizeof(MINIRECORDCORE));
    EXPECT_EQ(Insert(Dialog, Records, 3), 1);
  });
}

TEST_F(ContainerTest, NextIsNullForARecordThatIsNoRow) {
  RunDialog([](HWND Dialog) {
    PMORTRECORD Rows = Allocate(Dialog, 2);
    Insert(Dialog, Rows, 2);
    PMORTRECORD Spare = Allocate(Dialog, 1);
    MORTRECORD Foreign = {};
    struct {
      const char *Name;
      const void *Record;
    } const Cases[] = {
        {"foreign record", &Foreign              },
        {                      "allocated, not inserted",      Core(Spare,                     0)},
        {                      "inside a row", Bytes(Core(Rows,                0)) + 8},
        {                      "past the last row", Bytes(Core(Rows, 1)) + (Bytes(Core(Rows, 1)) - Bytes(Core(Rows, 0)))},
        { "null",                nullptr                                },
        {                               "last row",       Core(Rows,              1)},
    };
    for (const auto &Case : Cases) {
      SCOPED_TRACE(Case.Name);
      EXPECT_EQ(Next(Dialog, Case.Record), nullptr);
    }
  });
}
