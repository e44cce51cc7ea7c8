// The table's records: allocated in one block, inserted no further than the
// chain reaches, walked in table order, and freed on removal.
#include "gui_harness.h"

namespace {

MRESULT SendTable(HWND Dialog, ULONG Msg, MPARAM mp1, MPARAM mp2) {
  return WinSendDlgItemMsg(Dialog, CNR_SCHEDULE, Msg, mp1, mp2);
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

} // namespace

TEST_F(GuiTest, AllocationIsOneZeroedChain) {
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

TEST_F(GuiTest, InsertStopsWhereTheChainEnds) {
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

TEST_F(GuiTest, QueryWalksRowsInTableOrder) {
  RunDialog([](HWND Dialog) {
    EXPECT_EQ(SendTable(Dialog, CM_QUERYRECORD, nullptr, MPFROM2SHORT(CMA_FIRST, CMA_ITEMORDER)), nullptr);
    ComputeWith(Dialog, "1000", "0", "300", RB_MONTHS);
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
