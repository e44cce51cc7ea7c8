// Chunked line reading for batches.
#include "cli/batchread.h"

#include <cerrno>
#include <cstring>
#include <poll.h>

#include "save/bytes.h"

namespace {

// A chunk takes another line only while the longest line kept, with its
// line feed, still fits.
constexpr std::size_t CHUNK_FULL = BATCH_CHUNK_BYTES - (sizeof(BATCHREADER::Part) + 1);

// What a byte-order mark looks like at the start of the input.
constexpr char MARK[] = "\xEF\xBB\xBF";
constexpr std::size_t MARK_SIZE = sizeof MARK - 1;

// TRUE when a read would not wait: input is there, or the end or an error.
BOOL InputReady(int fd) {
  struct pollfd Poll = {fd, POLLIN, 0};
  int Ready;
  do
    Ready = poll(&Poll, 1, 0);
  while (Ready < 0 && errno == EINTR);
  return Ready != 0;
}

// Reads more input after the unread part of Raw.
void ReadMore(BATCHREADER *Reader) {
  ssize_t Got = ReadSome(Reader->fd, Reader->Raw + Reader->End, sizeof Reader->Raw - Reader->End);
  if (Got < 0)
    Reader->Error = errno;
  if (Got <= 0) {
    Reader->fEnd = TRUE;
    return;
  }
  Reader->End += (std::size_t)Got;
  Reader->Consumed += (unsigned long long)Got;
}

void Refill(BATCHREADER *Reader) {
  Reader->Start = Reader->End = 0;
  ReadMore(Reader);
}

// Reads until the input holds as many bytes as a byte-order mark (or has
// ended), so that a mark is seen whole however the input arrives, and
// drops one found there.
void ReadStart(BATCHREADER *Reader) {
  Reader->fStarted = TRUE;
  while (!Reader->fEnd && Reader->End < MARK_SIZE)
    ReadMore(Reader);
  if (Reader->End >= MARK_SIZE && std::memcmp(Reader->Raw, MARK, MARK_SIZE) == 0)
    Reader->Start = MARK_SIZE;
}

// Keeps Size more bytes of the current line, as far as the line may grow.
void KeepPart(BATCHREADER *Reader, const char *Bytes, std::size_t Size) {
  std::size_t Room = sizeof Reader->Part - Reader->PartLength;
  std::size_t Kept = Size < Room ? Size : Room;
  std::memcpy(Reader->Part + Reader->PartLength, Bytes, Kept);
  Reader->PartLength += Kept;
  Reader->LineLength += Size;
}

void EndLine(BATCHREADER *Reader, BATCHCHUNK *Chunk) {
  std::memcpy(Chunk->Bytes + Chunk->Length, Reader->Part, Reader->PartLength);
  Chunk->Length += Reader->PartLength;
  Chunk->Bytes[Chunk->Length++] = '\n';
  ++Chunk->Lines;
  Reader->PartLength = 0;
  Reader->LineLength = 0;
}

// Moves the unread lines of Raw into Chunk until it is full or Raw empty.
// Whole lines that follow each other are copied together, once their run
// ends.
void TakeLines(BATCHREADER *Reader, BATCHCHUNK *Chunk) {
  std::size_t RunStart = Reader->Start, RunLength = 0;
  while (Reader->Start < Reader->End && Chunk->Lines < BATCH_CHUNK_LINES && Chunk->Length + RunLength <= CHUNK_FULL) {
    const char *From = Reader->Raw + Reader->Start;
    std::size_t Left = Reader->End - Reader->Start;
    const char *Feed = (const char *)std::memchr(From, '\n', Left);
    std::size_t Size = Feed ? (std::size_t)(Feed - From) : Left;
    if (Reader->PartLength == 0 && Feed && Size <= BATCH_LINE_MAX) {
      // The usual case: a whole line, which joins the run.
      RunLength += Size + 1;
      ++Chunk->Lines;
    } else {
      std::memcpy(Chunk->Bytes + Chunk->Length, Reader->Raw + RunStart, RunLength);
      Chunk->Length += RunLength;
      RunLength = 0;
      KeepPart(Reader, From, Size);
      if (Feed)
        EndLine(Reader, Chunk);
      RunStart = Reader->Start + Size + (Feed ? 1 : 0);
    }
    Reader->Start += Size + (Feed ? 1 : 0);
  }
  std::memcpy(Chunk->Bytes + Chunk->Length, Reader->Raw + RunStart, RunLength);
  Chunk->Length += RunLength;
}

} // namespace

void BatchReaderOpen(BATCHREADER *Reader, int fd) {
  Reader->fd = fd;
  Reader->fEnd = FALSE;
  Reader->fStarted = FALSE;
  Reader->Error = 0;
  Reader->Consumed = 0;
  Reader->Start = Reader->End = 0;
  Reader->LineLength = Reader->PartLength = 0;
}

void BatchReadChunk(BATCHREADER *Reader, BATCHCHUNK *Chunk) {
  Chunk->Length = 0;
  Chunk->Lines = 0;
  if (!Reader->fStarted)
    ReadStart(Reader);
  for (;;) {
    TakeLines(Reader, Chunk);
    if (Chunk->Lines == BATCH_CHUNK_LINES || Chunk->Length > CHUNK_FULL)
      return;
    if (Reader->fEnd) {
      if (Reader->LineLength > 0)
        EndLine(Reader, Chunk);
      return;
    }
    if (Chunk->Lines > 0 && !InputReady(Reader->fd))
      return;
    Refill(Reader);
  }
}

BOOL BatchReaderHasLine(const BATCHREADER *Reader) {
  return std::memchr(Reader->Raw + Reader->Start, '\n', Reader->End - Reader->Start) != nullptr;
}
