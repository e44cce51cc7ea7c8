// Reading a batch's input in chunks of whole lines, with flat memory: a
// chunk holds at most BATCH_CHUNK_LINES lines, a line at most
// BATCH_LINE_MAX + 2 bytes (the rest of a longer line is skipped, so it
// still shows as too long once a carriage return is trimmed from its end).
// A byte-order mark is dropped at the input's very first byte only. A chunk is handed on as soon as input stops
// arriving, so results follow a slow writer line by line. May be included
// by cli/ and its tests only; reads a file descriptor, nothing else.
#pragma once

#include <cstddef>

#include "cli/batchline.h"

inline constexpr std::size_t BATCH_CHUNK_LINES = 1024;
// Room for the lines of one chunk: a chunk is closed before a line could
// overrun it.
inline constexpr std::size_t BATCH_CHUNK_BYTES = 128 * 1024;
inline constexpr std::size_t BATCH_READ_BYTES = 64 * 1024;

// Whole lines, each ending in a line feed (a last line without one gains
// it), with their carriage returns.
typedef struct _BATCHCHUNK {
  std::size_t Length;
  std::size_t Lines;
  char Bytes[BATCH_CHUNK_BYTES];
} BATCHCHUNK;

typedef struct _BATCHREADER {
  int fd;
  BOOL fEnd;
  BOOL fStarted;               // the input's first bytes have been read
  int Error;                   // errno of a failed read, 0 when none
  unsigned long long Consumed; // input bytes read so far
  std::size_t Start, End;      // the unread part of Raw
  std::size_t LineLength;      // bytes of the line being read, kept or not
  std::size_t PartLength;      // its bytes kept in Part
  char Part[BATCH_LINE_MAX + 2];
  char Raw[BATCH_READ_BYTES];
} BATCHREADER;

// Starts reading fd.
void BatchReaderOpen(BATCHREADER *Reader, int fd);

// Fills Chunk with the next whole lines: at least one unless the input has
// ended or failed (Reader->fEnd, Reader->Error). Waits for input only
// while Chunk holds no line.
void BatchReadChunk(BATCHREADER *Reader, BATCHCHUNK *Chunk);

// Whether a whole line is read and not yet in a chunk: the next chunk then
// has a line without waiting for input.
BOOL BatchReaderHasLine(const BATCHREADER *Reader);
