// The container's messages: columns, view attributes, and records that the
// container allocates in one block per request and frees on removal.
#include <QTableView>
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "platform/pm_container.h"

namespace {

// Addresses as numbers: records and columns are matched against the blocks
// they may lie in, which ordinary pointer comparison does not allow.
std::uintptr_t AddressOf(const void *Pointer) {
  return reinterpret_cast<std::uintptr_t>(Pointer);
}

// Records follow one another in a block; each starts suitably aligned.
std::size_t RecordStride(std::size_t cbRecord) {
  constexpr std::size_t Align = alignof(std::max_align_t);
  return (cbRecord + Align - 1) / Align * Align;
}

MRESULT AllocDetailFieldInfo(CONTAINER *Container, USHORT Count) {
  if (Count == 0) {
    return nullptr;
  }
  FIELDINFO *Fields = new FIELDINFO[Count]();
  for (USHORT I = 0; I < Count; ++I) {
    Fields[I].cb = sizeof(FIELDINFO);
    Fields[I].pNextFieldInfo = I + 1 < Count ? &Fields[I + 1] : nullptr;
  }
  Container->fieldBlocks.push_back(FIELDBLOCK{Fields, Count});
  return MRFROMP(Fields);
}

// A column record this container allocated and has not shown yet.
bool IsFreeOwnField(const CONTAINER *Container, const FIELDINFO *Field) {
  auto Shown = std::find(Container->columns.begin(), Container->columns.end(), Field);
  return Shown == Container->columns.end() &&
         std::any_of(Container->fieldBlocks.begin(), Container->fieldBlocks.end(), [Field](const FIELDBLOCK &Block) {
           std::uintptr_t Start = AddressOf(Block.pFields);
           return AddressOf(Field) >= Start && AddressOf(Field) < Start + Block.cFields * sizeof(FIELDINFO) &&
                  (AddressOf(Field) - Start) % sizeof(FIELDINFO) == 0;
         });
}

MRESULT InsertDetailFieldInfo(CONTAINER *Container, PFIELDINFO First, const FIELDINFOINSERT *Insert) {
  if (!Insert) {
    return MRFROMLONG(0);
  }
  std::vector<PFIELDINFO> New;
  for (PFIELDINFO Field = First; Field && New.size() < Insert->cFieldInfoInsert; Field = Field->pNextFieldInfo) {
    if (!IsFreeOwnField(Container, Field) || std::find(New.begin(), New.end(), Field) != New.end()) {
      break;
    }
    New.push_back(Field);
  }
  BeginContainerChange(Container);
  auto Where = Insert->pFieldInfoOrder == reinterpret_cast<PFIELDINFO>(CMA_FIRST) ? Container->columns.begin()
                                                                                  : Container->columns.end();
  Container->columns.insert(Where, New.begin(), New.end());
  EndContainerChange(Container);
  RemeasureColumns(Container);
  return MRFROMLONG(static_cast<LONG>(Container->columns.size()));
}

MRESULT QueryCnrInfo(CONTAINER *Container, CNRINFO *Info, ULONG cbInfo) {
  if (!Info) {
    return MRFROMLONG(0);
  }
  Container->info.cRecords = static_cast<ULONG>(Container->rows.size());
  Container->info.cFields = static_cast<ULONG>(Container->columns.size());
  std::size_t Size = std::min<std::size_t>(cbInfo, sizeof(CNRINFO));
  std::memcpy(Info, &Container->info, Size);
  return MRFROMLONG(static_cast<LONG>(Size));
}

MRESULT SetCnrInfo(CONTAINER *Container, const CNRINFO *Info, ULONG Mask) {
  if (!Info) {
    return MRFROMLONG(FALSE);
  }
  if (Mask & CMA_PFIELDINFOOBJECT) {
    Container->info.pFieldInfoObject = Info->pFieldInfoObject;
  }
  if (Mask & CMA_FLWINDOWATTR) {
    Container->info.flWindowAttr = Info->flWindowAttr;
    ApplyWindowAttributes(Container);
  }
  return MRFROMLONG(TRUE);
}

MRESULT AllocRecord(CONTAINER *Container, ULONG cbExtra, USHORT Count) {
  if (Count == 0) {
    return nullptr;
  }
  std::size_t cbRecord = sizeof(MINIRECORDCORE) + static_cast<std::size_t>(cbExtra);
  std::size_t Stride = RecordStride(cbRecord);
  char *Bytes = static_cast<char *>(std::calloc(Count, Stride));
  ULONG *SlotRows = static_cast<ULONG *>(std::malloc(Count * sizeof(ULONG)));
  if (!Bytes || !SlotRows) {
    std::free(Bytes);
    std::free(SlotRows);
    return nullptr;
  }
  std::fill_n(SlotRows, Count, SLOT_NOT_INSERTED);
  for (USHORT I = 0; I < Count; ++I) {
    auto *Record = reinterpret_cast<PMINIRECORDCORE>(Bytes + I * Stride);
    Record->cb = static_cast<ULONG>(std::min<std::size_t>(cbRecord, 0xFFFFFFFFu));
    Record->preccNextRecord = I + 1 < Count ? reinterpret_cast<PMINIRECORDCORE>(Bytes + (I + 1) * Stride) : nullptr;
  }
  Container->recordBlocks.push_back(RECORDBLOCK{Bytes, cbRecord, Count, SlotRows, FALSE});
  return MRFROMP(Bytes);
}

// Where a record this container allocated lies: its block and its slot in
// that block. False for a foreign pointer or one between two records.
bool FindSlot(const CONTAINER *Container, const MINIRECORDCORE *Record, std::size_t *iBlock, ULONG *iSlot) {
  std::uintptr_t Address = AddressOf(Record);
  for (std::size_t I = 0; I < Container->recordBlocks.size(); ++I) {
    const RECORDBLOCK &Block = Container->recordBlocks[I];
    std::size_t Stride = RecordStride(Block.cbRecord);
    std::uintptr_t Start = AddressOf(Block.pBytes);
    if (Address >= Start && Address < Start + Block.cRecords * Stride && (Address - Start) % Stride == 0) {
      *iBlock = I;
      *iSlot = static_cast<ULONG>((Address - Start) / Stride);
      return true;
    }
  }
  return false;
}

// The slot entry holding a row's position.
ULONG &SlotRow(CONTAINER *Container, const ROW &Row) {
  return Container->recordBlocks[Row.iBlock].pSlotRows[Row.iSlot];
}

MRESULT InsertRecord(CONTAINER *Container, PMINIRECORDCORE First, const RECORDINSERT *Insert) {
  if (!Insert) {
    return MRFROMLONG(0);
  }
  BeginContainerChange(Container);
  // Only records of this container, each once: a count larger than the
  // chain, or a broken chain, inserts what the chain really holds. A record's
  // slot is marked as it is taken, so a chain that loops back stops there.
  auto &Rows = Container->rows;
  std::size_t Before = Rows.size();
  for (PMINIRECORDCORE Record = First; Record && Rows.size() - Before < Insert->cRecordsInsert;
       Record = Record->preccNextRecord) {
    std::size_t iBlock = 0;
    ULONG iSlot = 0;
    if (!FindSlot(Container, Record, &iBlock, &iSlot)) {
      break;
    }
    RECORDBLOCK &Block = Container->recordBlocks[iBlock];
    if (Block.pSlotRows[iSlot] != SLOT_NOT_INSERTED) {
      break;
    }
    Block.pSlotRows[iSlot] = static_cast<ULONG>(Rows.size());
    Block.fInserted = TRUE;
    Rows.push_back(ROW{Record, Block.cbRecord, iBlock, iSlot});
  }
  MeasureRows(Container, Before, Rows.size());
  // New rows go in at the end; put first, they move every row's position.
  if (Insert->pRecordOrder == reinterpret_cast<PMINIRECORDCORE>(CMA_FIRST)) {
    std::rotate(Rows.begin(), Rows.begin() + static_cast<std::ptrdiff_t>(Before), Rows.end());
    for (std::size_t I = 0; I < Rows.size(); ++I) {
      SlotRow(Container, Rows[I]) = static_cast<ULONG>(I);
    }
  }
  EndContainerChange(Container);
  FitColumns(Container);
  return MRFROMLONG(static_cast<LONG>(Rows.size()));
}

void FreeBlocks(CONTAINER *Container, bool InsertedOnly) {
  auto &Blocks = Container->recordBlocks;
  auto Keep = std::stable_partition(Blocks.begin(), Blocks.end(), [InsertedOnly](const RECORDBLOCK &Block) {
    return InsertedOnly && !Block.fInserted;
  });
  for (auto It = Keep; It != Blocks.end(); ++It) {
    std::free(It->pBytes);
    std::free(It->pSlotRows);
  }
  Blocks.erase(Keep, Blocks.end());
}

// Removes every row; with CMA_FREE their blocks go too.
MRESULT RemoveRecord(CONTAINER *Container, PVOID Records, ULONG Arguments) {
  USHORT Count = static_cast<USHORT>(Arguments & 0xFFFF);
  USHORT Flags = static_cast<USHORT>(Arguments >> 16);
  if (Records || Count != 0) {
    return MRFROMLONG(-1);
  }
  BeginContainerChange(Container);
  for (const ROW &Row : Container->rows) {
    SlotRow(Container, Row) = SLOT_NOT_INSERTED;
  }
  Container->rows.clear();
  ForgetWidths(Container);
  if (Flags & CMA_FREE) {
    FreeBlocks(Container, true);
  } else {
    for (RECORDBLOCK &Block : Container->recordBlocks) {
      Block.fInserted = FALSE;
    }
  }
  EndContainerChange(Container);
  FitColumns(Container);
  return MRFROMLONG(0);
}

MRESULT QueryRecord(const CONTAINER *Container, const MINIRECORDCORE *Record, ULONG Arguments) {
  USHORT Command = static_cast<USHORT>(Arguments & 0xFFFF);
  const auto &Rows = Container->rows;
  if (Command == CMA_FIRST) {
    return Rows.empty() ? nullptr : MRFROMP(Rows.front().pRecord);
  }
  if (Command == CMA_NEXT) {
    std::size_t iBlock = 0;
    ULONG iSlot = 0;
    if (!FindSlot(Container, Record, &iBlock, &iSlot)) {
      return nullptr;
    }
    ULONG Position = Container->recordBlocks[iBlock].pSlotRows[iSlot];
    if (Position == SLOT_NOT_INSERTED || static_cast<std::size_t>(Position) + 1 >= Rows.size()) {
      return nullptr;
    }
    return MRFROMP(Rows[static_cast<std::size_t>(Position) + 1].pRecord);
  }
  return nullptr;
}

} // namespace

MRESULT ContainerMessage(WINDOW *Window, ULONG msg, MPARAM mp1, MPARAM mp2) {
  CONTAINER *Container = Window->container;
  if (!Container) {
    return nullptr;
  }
  switch (msg) {
  case CM_ALLOCDETAILFIELDINFO:
    return AllocDetailFieldInfo(Container, SHORT1FROMMP(mp1));
  case CM_INSERTDETAILFIELDINFO:
    return InsertDetailFieldInfo(Container, static_cast<PFIELDINFO>(mp1), static_cast<FIELDINFOINSERT *>(mp2));
  case CM_QUERYCNRINFO:
    return QueryCnrInfo(Container, static_cast<CNRINFO *>(mp1), SHORT1FROMMP(mp2));
  case CM_SETCNRINFO:
    return SetCnrInfo(Container, static_cast<const CNRINFO *>(mp1), ULONGFROMMP(mp2));
  case CM_ALLOCRECORD:
    return AllocRecord(Container, ULONGFROMMP(mp1), SHORT1FROMMP(mp2));
  case CM_INSERTRECORD:
    return InsertRecord(Container, static_cast<PMINIRECORDCORE>(mp1), static_cast<const RECORDINSERT *>(mp2));
  case CM_REMOVERECORD:
    return RemoveRecord(Container, mp1, ULONGFROMMP(mp2));
  case CM_QUERYRECORD:
    return QueryRecord(Container, static_cast<const MINIRECORDCORE *>(mp1), ULONGFROMMP(mp2));
  }
  return nullptr;
}

void DestroyContainer(WINDOW *Window) {
  CONTAINER *Container = Window->container;
  if (!Container) {
    return;
  }
  // The view and its model read the blocks about to be freed: they go
  // first.
  delete Container->view;
  FreeBlocks(Container, false);
  for (const FIELDBLOCK &Block : Container->fieldBlocks) {
    delete[] Block.pFields;
  }
  delete Container;
  Window->container = nullptr;
}
