// The batch pipeline. The main thread reads chunks of whole lines into a
// ring of slots, the workers turn each chunk into its result rows, and one
// writer writes the chunks strictly in the order they were read, so the
// output never depends on which worker was quicker. A slot is reused only
// once its rows are written, which keeps memory flat.
#include "cli/batch.h"

#include <cerrno>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <mutex>
#include <new>
#include <pthread.h>
#include <sched.h>
#include <sys/stat.h>
#include <type_traits>
#include <unistd.h>

#include "cli/batchline.h"
#include "cli/batchread.h"
#include "cli/message.h"
#include "cli/progress.h"
#include "cli/status.h"
#include "loan/numtext.h"
#include "loan/schedule.h"
#include "loan/totals.h"
#include "save/output.h"

namespace {

enum SLOTSTATE { SLOT_FREE, SLOT_FILLED, SLOT_DONE };

typedef struct _SLOT {
  SLOTSTATE State;
  std::size_t Skip;             // lines before the first loan: the header and blanks before it
  unsigned long long FirstLine; // the input line number of the chunk's first line
  unsigned long long Consumed;  // input bytes read when the chunk was filled
  unsigned long long Loans;     // result rows
  unsigned long long Count[3];  // of them ok, refused and invalid (BATCHSTATUS)
  BOOL fAllOk;
  BOOL fUnformatted; // the rows did not fit in pOut, which could not grow
  std::size_t OutLength;
  char *pOut; // reserved before the run, grows to what the chunk's rows need
  std::size_t cbOut;
  BATCHCHUNK *In;
} SLOT;

// What one worker needs for a chunk, kept between chunks.
typedef struct _SCRATCH {
  BATCHLOAN Loans[BATCH_CHUNK_LINES];
  LOAN Solved[BATCH_CHUNK_LINES];
  LONG Rows[BATCH_CHUNK_LINES];
  double Totals[BATCH_CHUNK_LINES];
  std::size_t Index[BATCH_CHUNK_LINES];
} SCRATCH;

typedef struct _BATCH {
  const CLIARGS *Args;
  FORMAT Format;
  BATCHKEEP Keep;
  BATCHHEADER Header;
  BATCHDEFAULTS Defaults;
  MORT Mort;
  BATCHREADER Reader;
  OUTPUT Output;
  PROGRESS Progress;
  BOOL fClearForOutput; // the progress line shares the terminal with the rows
  BOOL fAllOk;
  unsigned long long Loans;
  unsigned long long Count[3];  // rows written ok, refused and invalid
  unsigned long long LinesRead; // by the reading side only

  std::mutex Lock;
  unsigned long long Consumed; // input bytes of the chunks filled so far
  // Each side waits on its own signal: workers for a filled chunk, the
  // writer for a processed one, the reader for a free slot.
  std::condition_variable WorkReady, ChunkDone, SlotFree;
  SLOT *Slots;
  std::size_t SlotCount;
  // Every slot's chunk in one block: one allocation however many slots,
  // which a short batch on many cores notices.
  BATCHCHUNK *Chunks;
  // The writer's own, reserved with the slots: a chunk whose rows found no
  // room is solved again with it and written a row at a time.
  SCRATCH *Spare;
  std::size_t Filled, Taken, Written; // chunks so far
  BOOL fInputDone, fStop;
} BATCH;

// Memory of the batch is taken with calloc, never operator new: the C++
// library's nothrow new throws inside, and where memory is so short that
// not even the exception fits, that ends the program.
template <class T> T *Take(std::size_t Count) {
  static_assert(std::is_trivially_default_constructible_v<T>, "calloc makes no constructor run");
  return (T *)std::calloc(Count, sizeof(T));
}

// The bytes of a chunk's line before its line feed.
std::size_t LineLength(const char *Line, const char *End) {
  const char *Feed = (const char *)std::memchr(Line, '\n', (std::size_t)(End - Line));
  return (std::size_t)(Feed - Line);
}

// The same without the carriage return of a CR LF line end.
std::size_t Trimmed(const char *Line, std::size_t Length) {
  return Length > 0 && Line[Length - 1] == '\r' ? Length - 1 : Length;
}

// Reads and solves the loans of one chunk into Scratch and counts them in
// its slot; returns how many there are.
std::size_t SolveChunk(const BATCH *Batch, SLOT *Slot, SCRATCH *Scratch) {
  const char *Line = Slot->In->Bytes, *End = Line + Slot->In->Length;
  std::size_t Count = 0, Read = 0;
  for (std::size_t I = 0; I < Slot->In->Lines; ++I) {
    std::size_t Length = LineLength(Line, End);
    std::size_t Used = Trimmed(Line, Length);
    if (I >= Slot->Skip && Used > 0) {
      if (ReadBatchLine(Line, Used, &Batch->Header, &Batch->Defaults, &Scratch->Loans[Count]))
        Scratch->Index[Read++] = Count;
      Scratch->Loans[Count++].Line = Slot->FirstLine + I;
    }
    Line += Length + 1;
  }
  // The loans read are solved after the reading, one solve beside the
  // next, and those solved gathered for their totals while they are at
  // hand: the ones in full rounding, as only a batch with the lender's
  // schedule has loans for that schedule, which has its own totals. Index
  // is read at I before the gathered one is written at Solved <= I.
  std::size_t Solved = 0;
  for (std::size_t I = 0; I < Read; ++I) {
    std::size_t Taken = Scratch->Index[I];
    BATCHLOAN *Loan = &Scratch->Loans[Taken];
    SolveBatchLine(&Batch->Defaults, &Batch->Mort, Loan);
    if (Loan->Status != BATCH_OK || Loan->fCents)
      continue;
    Scratch->Solved[Solved] = Loan->Loan;
    Scratch->Rows[Solved] = Loan->Rows;
    Scratch->Index[Solved++] = Taken;
  }
  // Only a batch with the lender's schedule has loans for it, and only one
  // with --costs loans for the cost summary.
  if (Batch->Defaults.fCents)
    TakeCentsSchedules(Scratch->Loans, Count);
  ScheduleTotalsForText(Scratch->Solved, Scratch->Rows, Scratch->Totals, Solved);
  for (std::size_t I = 0; I < Solved; ++I)
    Scratch->Loans[Scratch->Index[I]].Total = Scratch->Totals[I];
  if (Batch->Defaults.fCosts)
    TakeCosts(Scratch->Loans, Count);

  // Counted in registers: an increment of the slot's counters would wait
  // for the one before it.
  std::size_t Ok = 0, Refused = 0;
  for (std::size_t I = 0; I < Count; ++I) {
    Ok += Scratch->Loans[I].Status == BATCH_OK;
    Refused += Scratch->Loans[I].Status == BATCH_REFUSED;
  }
  Slot->Loans = Count;
  Slot->Count[BATCH_OK] = Ok;
  Slot->Count[BATCH_REFUSED] = Refused;
  Slot->Count[BATCH_INVALID] = Count - Ok - Refused;
  Slot->fAllOk = Ok == Count;
  return Count;
}

// Reads, solves and formats the result rows of one chunk into its slot.
// Nothing here may throw: rows that find no room are left to the writer.
void ProcessChunk(const BATCH *Batch, SLOT *Slot, SCRATCH *Scratch) {
  std::size_t Count = SolveChunk(Batch, Slot, Scratch);
  const std::size_t RowMax = BatchResultMax(&Batch->Keep, Batch->Defaults.fCosts);
  Slot->OutLength = 0;
  Slot->fUnformatted = FALSE;
  for (std::size_t I = 0; I < Count; ++I) {
    if (Slot->cbOut < Slot->OutLength + RowMax) {
      std::size_t Grown = 2 * Slot->cbOut + RowMax;
      char *Out = (char *)std::realloc(Slot->pOut, Grown);
      if (!Out) {
        Slot->fUnformatted = TRUE;
        return;
      }
      Slot->pOut = Out;
      Slot->cbOut = Grown;
    }
    Slot->OutLength += FormatBatchResult(&Scratch->Loans[I], Batch->Format, Slot->pOut + Slot->OutLength);
  }
}

// Writes one chunk's rows; FALSE once the output has failed. Rows that
// found no room in their slot are made again with the writer's reserved
// scratch and written one by one through the slot's reserved room, so a
// batch that fits with one worker never fails with more.
BOOL WriteChunk(BATCH *Batch, SLOT *Slot) {
  if (Batch->fClearForOutput)
    ProgressClear(&Batch->Progress);
  if (Slot->fUnformatted) {
    SCRATCH *Scratch = Batch->Spare;
    std::size_t Count = SolveChunk(Batch, Slot, Scratch);
    for (std::size_t I = 0; I < Count; ++I)
      OutputWrite(&Batch->Output, Slot->pOut, FormatBatchResult(&Scratch->Loans[I], Batch->Format, Slot->pOut));
  } else {
    OutputWriteBlock(&Batch->Output, Slot->pOut, Slot->OutLength);
  }
  OutputFlush(&Batch->Output);
  Batch->Loans += Slot->Loans;
  for (int Status = 0; Status < 3; ++Status)
    Batch->Count[Status] += Slot->Count[Status];
  Batch->fAllOk = Batch->fAllOk && Slot->fAllOk;
  ProgressShow(&Batch->Progress, Batch->Loans, Slot->Consumed);
  return !Batch->Output.fFailed;
}

void FillSlot(BATCH *Batch, SLOT *Slot) {
  BatchReadChunk(&Batch->Reader, Slot->In);
  Slot->Skip = 0;
  Slot->FirstLine = Batch->LinesRead + 1;
  Batch->LinesRead += Slot->In->Lines;
  Slot->Consumed = Batch->Reader.Consumed;
}

// A worker thread and the scratch space it owns.
typedef struct _WORKER {
  BATCH *Batch;
  SCRATCH *Scratch;
} WORKER;

void Worker(BATCH *Batch, SCRATCH *Scratch) {
  std::unique_lock<std::mutex> Held(Batch->Lock);
  for (;;) {
    Batch->WorkReady.wait(Held, [Batch] { return Batch->Taken < Batch->Filled || Batch->fInputDone || Batch->fStop; });
    if (Batch->fStop || Batch->Taken == Batch->Filled)
      return;
    SLOT *Slot = &Batch->Slots[Batch->Taken++ % Batch->SlotCount];
    Held.unlock();
    ProcessChunk(Batch, Slot, Scratch);
    Held.lock();
    Slot->State = SLOT_DONE;
    Batch->ChunkDone.notify_one();
  }
}

int OutputFailed(BATCH *Batch);

void Writer(BATCH *Batch) {
  std::unique_lock<std::mutex> Held(Batch->Lock);
  for (;;) {
    SLOT *Slot = &Batch->Slots[Batch->Written % Batch->SlotCount];
    // Waking a few times a second keeps the progress line moving while a
    // slow chunk or a slow input holds the rows back.
    Batch->ChunkDone.wait_for(Held, std::chrono::milliseconds(250), [Batch, Slot] {
      return (Batch->Written < Batch->Filled && Slot->State == SLOT_DONE) ||
             (Batch->fInputDone && Batch->Written == Batch->Filled);
    });
    if (Batch->Written < Batch->Filled && Slot->State == SLOT_DONE) {
      Held.unlock();
      BOOL fWritten = WriteChunk(Batch, Slot);
      Held.lock();
      Slot->State = SLOT_FREE;
      ++Batch->Written;
      Batch->fStop = !fWritten;
      Batch->SlotFree.notify_one();
      if (!fWritten) {
        // The reader may be waiting for input that never comes (a pipe
        // behind tail -f): a failed output ends the run now, as it ends
        // a single run, and the other threads with it.
        OutputClose(&Batch->Output);
        std::_Exit(OutputFailed(Batch));
      }
    } else if (Batch->fInputDone && Batch->Written == Batch->Filled) {
      return;
    } else {
      ProgressShow(&Batch->Progress, Batch->Loans, Batch->Consumed);
    }
  }
}

// Chunks the reader may fill for each worker it wakes. Waking a sleeping
// worker costs the reader, the one thread every other waits for, about as
// much as reading a chunk (far more in a virtual machine, where the
// wake-up goes through the host): on every core it spent as long waking
// the workers as reading. The worker woken takes the chunks filled before
// it, or others take them as they finish theirs.
constexpr std::size_t CHUNKS_A_WAKE = 4;

// Reads chunk after chunk into free slots until the input ends. A chunk is
// left for the next wake only while the line after it is already read,
// so that no chunk waits behind input still to come.
void ReadAll(BATCH *Batch) {
  std::unique_lock<std::mutex> Held(Batch->Lock);
  std::size_t Unwoken = 0; // chunks filled since a worker was last woken
  for (;;) {
    SLOT *Slot = &Batch->Slots[Batch->Filled % Batch->SlotCount];
    if (Slot->State != SLOT_FREE && Unwoken > 0) {
      // The ring is full: the chunks that free it must be taken first.
      Batch->WorkReady.notify_one();
      Unwoken = 0;
    }
    Batch->SlotFree.wait(Held, [Batch, Slot] { return Slot->State == SLOT_FREE || Batch->fStop; });
    if (Batch->fStop)
      return;
    Held.unlock();
    FillSlot(Batch, Slot);
    Held.lock();
    if (Slot->In->Lines == 0) {
      Batch->fInputDone = TRUE;
      Batch->WorkReady.notify_all();
      Batch->ChunkDone.notify_one();
      return;
    }
    Slot->State = SLOT_FILLED;
    ++Batch->Filled;
    Batch->Consumed = Slot->Consumed;
    if (++Unwoken == CHUNKS_A_WAKE || !BatchReaderHasLine(&Batch->Reader)) {
      Batch->WorkReady.notify_one();
      Unwoken = 0;
    }
  }
}

void *StartWorker(void *Started) {
  Worker(((WORKER *)Started)->Batch, ((WORKER *)Started)->Scratch);
  return nullptr;
}

void *StartWriter(void *Batch) {
  Writer((BATCH *)Batch);
  return nullptr;
}

// Runs the batch on Jobs workers, or on as many as the system lets start
// (threads and their scratch space). FALSE, with nothing read or written
// yet, when not even one worker and the writer could start: the caller
// then runs the batch on its own.
BOOL RunThreads(BATCH *Batch, unsigned Jobs) {
  WORKER *Started = Take<WORKER>(Jobs);
  pthread_t *Workers = Take<pthread_t>(Jobs);
  unsigned Running = 0;
  for (unsigned I = 0; Started && Workers && I < Jobs; ++I) {
    Started[I].Batch = Batch;
    Started[I].Scratch = Take<SCRATCH>(1);
    if (!Started[I].Scratch || pthread_create(&Workers[Running], nullptr, StartWorker, &Started[I]) != 0)
      break;
    ++Running;
  }
  pthread_t Writing;
  BOOL fWriter = Running > 0 && pthread_create(&Writing, nullptr, StartWriter, Batch) == 0;
  if (fWriter) {
    ReadAll(Batch);
  } else {
    std::lock_guard<std::mutex> Held(Batch->Lock);
    Batch->fStop = TRUE;
    Batch->WorkReady.notify_all();
  }
  for (unsigned I = 0; I < Running; ++I)
    pthread_join(Workers[I], nullptr);
  if (fWriter)
    pthread_join(Writing, nullptr);
  for (unsigned I = 0; Started && I < Jobs; ++I)
    std::free(Started[I].Scratch);
  std::free(Started);
  std::free(Workers);
  return fWriter;
}

// One thread: read, solve and write each chunk in turn, with the writer's
// scratch.
void RunInline(BATCH *Batch) {
  SLOT *Slot = &Batch->Slots[0];
  while (Slot->In->Lines > 0) {
    ProcessChunk(Batch, Slot, Batch->Spare);
    if (!WriteChunk(Batch, Slot))
      return;
    FillSlot(Batch, Slot);
  }
}

void Release(BATCH *Batch) {
  for (std::size_t I = 0; I < Batch->SlotCount; ++I)
    std::free(Batch->Slots[I].pOut);
  std::free(Batch->Slots);
  std::free(Batch->Chunks);
  std::free(Batch->Spare);
  Batch->Slots = nullptr;
  Batch->SlotCount = 0;
  Batch->Chunks = nullptr;
  Batch->Spare = nullptr;
}

// The room of the slots for Jobs workers (each slot's chunk and the room
// for its rows) and the writer's scratch, all taken before a row is
// written. FALSE, with none of it kept, when it does not fit.
BOOL Reserve(BATCH *Batch, unsigned Jobs) {
  // Enough chunks in flight that a worker the system holds back for a
  // while does not stall the others behind the ordered writer.
  std::size_t Count = Jobs > 1 ? 4 * (std::size_t)Jobs + 4 : 1;
  Batch->Slots = Take<SLOT>(Count);
  Batch->SlotCount = Batch->Slots ? Count : 0;
  Batch->Chunks = Take<BATCHCHUNK>(Count);
  Batch->Spare = Take<SCRATCH>(1);
  BOOL fFits = Batch->Slots && Batch->Chunks && Batch->Spare;
  // Rows are seldom much longer than their lines; a chunk that needs more
  // grows its room, or is written by the writer a row at a time.
  const std::size_t Room = BATCH_CHUNK_BYTES + BatchResultMax(&Batch->Keep, Batch->Defaults.fCosts);
  for (std::size_t I = 0; fFits && I < Count; ++I) {
    SLOT *Slot = &Batch->Slots[I];
    Slot->State = SLOT_FREE;
    Slot->In = &Batch->Chunks[I];
    Slot->pOut = (char *)std::malloc(Room);
    Slot->cbOut = Slot->pOut ? Room : 0;
    fFits = Slot->pOut != nullptr;
  }
  if (!fFits)
    Release(Batch);
  return fFits;
}

// The header: the first line that is not blank. Its chunk goes on with
// the loans after it. FALSE when the input has no header.
BOOL FindHeader(BATCH *Batch, SLOT *Slot, const char **Line, std::size_t *Length) {
  for (;;) {
    FillSlot(Batch, Slot);
    if (Slot->In->Lines == 0)
      return FALSE;
    const char *At = Slot->In->Bytes, *End = At + Slot->In->Length;
    for (std::size_t I = 0; I < Slot->In->Lines; ++I) {
      std::size_t Size = LineLength(At, End);
      Slot->Skip = I + 1;
      *Length = Trimmed(At, Size);
      if (*Length > 0) {
        *Line = At;
        return TRUE;
      }
      At += Size + 1;
    }
  }
}

// The charges' columns are the cost summary's, and need --costs.
BOOL CostColumnsFit(const BATCHHEADER *Header, BOOL fCosts, char (&Reason)[BATCH_REASON_MAX]) {
  if (fCosts || !NamesCostColumns(Header))
    return TRUE;
  std::strcpy(Reason, "the columns fees, points and monthly_fee need --costs");
  return FALSE;
}

unsigned CountProcessors() {
  cpu_set_t Set;
  if (sched_getaffinity(0, sizeof Set, &Set) == 0 && CPU_COUNT(&Set) > 0)
    return (unsigned)CPU_COUNT(&Set);
  long Online = sysconf(_SC_NPROCESSORS_ONLN);
  return Online > 0 ? (unsigned)Online : 1u;
}

void SetDefaults(const CLIARGS *Args, BATCHDEFAULTS *Defaults) {
  Defaults->Radio = Args->Radio;
  Defaults->Principal = Args->Principal;
  Defaults->APR = Args->APR;
  Defaults->Payment = Args->Payment;
  Defaults->Months = Args->Months;
  Defaults->FirstPayment = Args->fFirstPayment ? Args->FirstPayment : FirstPaymentMonthAt(std::time(nullptr));
  Defaults->fCents = IsLendersSchedule(Args);
  Defaults->Extra = Args->Extra;
  Defaults->fCosts = Args->fCosts;
  Defaults->Fees = Args->Fees;
  Defaults->Points = Args->Points;
  Defaults->MonthlyFeeCount = Args->MonthlyFeeCount;
  std::memcpy(Defaults->MonthlyFee, Args->MonthlyFee, sizeof Defaults->MonthlyFee);
}

// Whether the output writes straight into the very file the input is read
// from, which would read its own rows without end.
BOOL IsOwnInput(const OUTPUT *Output, int InputFd) {
  int OutputFd = OutputStraightDescriptor(Output);
  struct stat In, Out;
  return OutputFd >= 0 && fstat(InputFd, &In) == 0 && fstat(OutputFd, &Out) == 0 && S_ISREG(In.st_mode) &&
         In.st_dev == Out.st_dev && In.st_ino == Out.st_ino;
}

// The largest pipe buffer asked for: a few chunks' rows.
constexpr int PIPE_WANTED = 1 << 20;

// Widens the buffer of a pipe the rows go straight into. With the kernel's
// 64 KiB the writer waits for the reader on every chunk, and the workers
// soon wait on the writer; a larger buffer lets them run on while the
// reader drains. A limit on the size (pipe-max-size for users without the
// privilege, or the user's total of pipe pages) is met by halving; where
// no larger size is had, the pipe stays as it is.
void WidenPipe(int Fd) {
#ifdef F_SETPIPE_SZ
  struct stat Info;
  if (Fd < 0 || fstat(Fd, &Info) != 0 || !S_ISFIFO(Info.st_mode))
    return;
  int Size = fcntl(Fd, F_GETPIPE_SZ);
  for (int Wanted = PIPE_WANTED; Size >= 0 && Wanted > Size; Wanted /= 2)
    if (fcntl(Fd, F_SETPIPE_SZ, Wanted) >= 0)
      return;
#else
  (void)Fd;
#endif
}

int OutOfMemory() {
  ShowFailure("batch", "out of memory", "");
  return STATUS_OUTPUT;
}

// The system's text for the error, in English under any locale.
int InputFailed(const char *Path, int Error) {
  const char *Reason = strerrordesc_np(Error);
  ShowFailure(IsStandardStream(Path) ? STANDARD_INPUT : Path, "the batch could not be read", Reason ? Reason : "");
  return STATUS_OUTPUT;
}

// The closing line for a person watching: how the rows came out.
//   "korvane-cli: 5 rows: 3 ok, 1 refused, 1 invalid"
void ShowCounts(const unsigned long long (&Count)[3]) {
  char Text[3][FIXED_TEXT_MAX], Rows[FIXED_TEXT_MAX];
  for (int Status = 0; Status < 3; ++Status)
    FormatFixed((double)Count[Status], 0, Text[Status]);
  FormatFixed((double)(Count[0] + Count[1] + Count[2]), 0, Rows);
  std::fprintf(stderr, "korvane-cli: %s rows: %s ok, %s refused, %s invalid\n", Rows, Text[BATCH_OK],
               Text[BATCH_REFUSED], Text[BATCH_INVALID]);
}

// Says why the output, closed, has failed (a save is discarded).
int OutputFailed(BATCH *Batch) {
  ProgressClear(&Batch->Progress);
  const char *Path = Batch->Args->pszOutput;
  return ShowOutputFailure(&Batch->Output, Path,
                           IsStandardStream(Path) ? "the output could not be written whole" : Batch->Mort.szCantWrite);
}

int Finish(BATCH *Batch) {
  ProgressClear(&Batch->Progress);
  if (Batch->Reader.Error != 0) {
    // Rows of a batch that was not read whole must not replace a file: a
    // save that has failed is discarded.
    OutputAbandon(&Batch->Output);
    OutputClose(&Batch->Output);
    return InputFailed(Batch->Args->pszBatch, Batch->Reader.Error);
  }
  if (!OutputClose(&Batch->Output))
    return OutputFailed(Batch);
  if (Batch->Progress.fTerminal)
    ShowCounts(Batch->Count);
  return Batch->fAllOk ? STATUS_DONE : STATUS_REFUSED;
}

int Run(BATCH *Batch, int fd, unsigned long long InputSize) {
  const CLIARGS *Args = Batch->Args;
  // More workers than processors only wait for each other; where the room
  // for as many is not to be had, fewer do the work.
  unsigned Processors = CountProcessors();
  unsigned Jobs = Args->Jobs > 0 && Args->Jobs < Processors ? Args->Jobs : Processors;
  while (!Reserve(Batch, Jobs)) {
    if (Jobs == 1)
      return OutOfMemory();
    Jobs /= 2;
  }
  // The output is opened first, so that one that is the input itself is
  // refused before a byte of it is read.
  if (!OpenOutput(&Batch->Output, Args->pszOutput))
    return ShowOutputFailure(&Batch->Output, Args->pszOutput, Batch->Mort.szCantOpen);
  if (IsOwnInput(&Batch->Output, fd)) {
    OutputAbandon(&Batch->Output);
    OutputClose(&Batch->Output);
    ShowFailure(IsStandardStream(Args->pszOutput) ? STANDARD_OUTPUT : Args->pszOutput,
                "the output is the batch's own input", "");
    return STATUS_USAGE;
  }
  WidenPipe(OutputStraightDescriptor(&Batch->Output));
  BatchReaderOpen(&Batch->Reader, fd);
  ProgressStart(&Batch->Progress, InputSize);
  Batch->fClearForOutput = isatty(STDOUT_FILENO);
  const char *Header = nullptr;
  std::size_t HeaderLength = 0;
  BOOL fHeader = FindHeader(Batch, &Batch->Slots[0], &Header, &HeaderLength);
  // An input without a header is answered in the dialect the options name.
  Batch->Header.Dialect = {Args->Delimiter ? Args->Delimiter : ',', Args->fDecimalComma || Args->Delimiter == ';'};
  char Reason[BATCH_REASON_MAX];
  if (Batch->Reader.Error == 0 && fHeader &&
      (!ReadBatchHeader(Header, HeaderLength, &Batch->Keep, Args->Delimiter, Args->fDecimalComma, &Batch->Header,
                        Reason) ||
       !CostColumnsFit(&Batch->Header, Batch->Defaults.fCosts, Reason))) {
    OutputAbandon(&Batch->Output);
    OutputClose(&Batch->Output);
    ShowFailure(IsStandardStream(Args->pszBatch) ? STANDARD_INPUT : Args->pszBatch, Reason, "");
    return STATUS_USAGE;
  }
  if (Batch->Reader.Error != 0)
    return Finish(Batch);
  static char Head[BATCH_RESULT_MAX];
  OutputWrite(
      &Batch->Output, Head,
      FormatBatchResultHeader(&Batch->Keep, Batch->Defaults.fCosts, &Batch->Header.Dialect, Batch->Format, Head));
  Batch->Slots[0].State = SLOT_FILLED;
  Batch->Filled = 1;
  if (Jobs == 1 || !RunThreads(Batch, Jobs))
    RunInline(Batch);
  return Finish(Batch);
}

} // namespace

namespace {

int RunWith(BATCH *Batch, const CLIARGS *Args, FORMAT Format) {
  char Reason[BATCH_REASON_MAX];
  Batch->Keep.Count = 0;
  if (Args->pszKeep && !ReadKeepList(Args->pszKeep, &Batch->Keep, Reason)) {
    std::fprintf(stderr, "korvane-cli: %s\n", Reason);
    return STATUS_USAGE;
  }
  Batch->Args = Args;
  Batch->Format = Format;
  Batch->Mort = MORT{};
  Initialize(&Batch->Mort);
  SetDefaults(Args, &Batch->Defaults);
  Batch->fAllOk = TRUE;
  Batch->Slots = nullptr;
  Batch->SlotCount = 0;
  Batch->Chunks = nullptr;
  Batch->Spare = nullptr;
  Batch->Loans = 0;
  Batch->Count[BATCH_OK] = Batch->Count[BATCH_REFUSED] = Batch->Count[BATCH_INVALID] = 0;
  Batch->LinesRead = 0;
  Batch->Consumed = 0;
  Batch->Filled = Batch->Taken = Batch->Written = 0;
  Batch->fInputDone = Batch->fStop = FALSE;

  int fd = STDIN_FILENO;
  if (!IsStandardStream(Args->pszBatch)) {
    do
      fd = open(Args->pszBatch, O_RDONLY | O_CLOEXEC);
    while (fd < 0 && errno == EINTR);
    if (fd < 0)
      return InputFailed(Args->pszBatch, errno);
  }
  struct stat Info;
  unsigned long long InputSize = fstat(fd, &Info) == 0 && S_ISREG(Info.st_mode) ? (unsigned long long)Info.st_size : 0;
  int Status = Run(Batch, fd, InputSize);
  if (fd != STDIN_FILENO)
    close(fd);
  Release(Batch);
  return Status;
}

} // namespace

int RunBatch(const CLIARGS *Args) {
  // Without --format a batch writes CSV; a format it cannot write is named.
  FORMAT Format = Args->fFormat ? Args->Format : FORMAT_CSV;
  if (!IsBatchFormat(Format)) {
    std::fprintf(stderr, "korvane-cli: a batch writes csv or json, not %s\n", FormatName(Format));
    return STATUS_USAGE;
  }
  void *Room = std::malloc(sizeof(BATCH));
  if (!Room)
    return OutOfMemory();
  // Its locks and signals are constructed in place; nothing here allocates.
  BATCH *Batch = new (Room) BATCH;
  int Status = RunWith(Batch, Args, Format);
  Batch->~BATCH();
  std::free(Room);
  return Status;
}
