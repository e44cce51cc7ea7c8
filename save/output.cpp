// Buffered output.
#include "save/output.h"

#include <cerrno>
#include <cstring>

#include "save/bytes.h"

namespace {

// Writes Size bytes to the destination unless the output has failed.
void WriteOut(OUTPUT *Output, const char *Bytes, std::size_t Size) {
  if (Output->fFailed || Size == 0)
    return;
  if (Output->fd < 0) {
    Output->fFailed = !SavedFileWrite(&Output->File, Bytes, Size);
  } else {
    Output->Error = WriteAll(Output->fd, Bytes, Size, -1);
    Output->fFailed = Output->Error != 0;
  }
}

void Flush(OUTPUT *Output) {
  WriteOut(Output, Output->Buffer, Output->Length);
  Output->Length = 0;
}

// The system's text for an error, in English under any locale.
std::size_t SystemText(int Error, char (&Out)[SAVEDFILE_REASON_MAX]) {
  const char *Text = strerrordesc_np(Error);
  if (!Text)
    Text = "unknown error";
  std::size_t Length = strnlen(Text, sizeof Out - 1);
  std::memcpy(Out, Text, Length);
  Out[Length] = '\0';
  return Length;
}

} // namespace

BOOL OutputOpen(OUTPUT *Output, const char *Path, SAVER Saver) {
  Output->fd = -1;
  Output->Error = 0;
  Output->Length = 0;
  Output->fFailed = !SavedFileOpen(&Output->File, Path, Saver);
  return !Output->fFailed;
}

void OutputOpenDescriptor(OUTPUT *Output, int Fd) {
  Output->fd = Fd;
  Output->Error = 0;
  Output->Length = 0;
  Output->fFailed = FALSE;
}

void OutputWrite(OUTPUT *Output, const char *Bytes, std::size_t Size) {
  while (Size > 0) {
    if (Output->Length == OUTPUT_BUFFER)
      Flush(Output);
    std::size_t Part = OUTPUT_BUFFER - Output->Length;
    if (Part > Size)
      Part = Size;
    std::memcpy(Output->Buffer + Output->Length, Bytes, Part);
    Output->Length += Part;
    Bytes += Part;
    Size -= Part;
  }
}

void OutputWriteBlock(OUTPUT *Output, const char *Bytes, std::size_t Size) {
  Flush(Output);
  WriteOut(Output, Bytes, Size);
}

void PutInOutput(void *Output, const char *Bytes, std::size_t Size) {
  OutputWrite(static_cast<OUTPUT *>(Output), Bytes, Size);
}

void OutputFlush(OUTPUT *Output) {
  Flush(Output);
}

void OutputAbandon(OUTPUT *Output) {
  Output->fFailed = TRUE;
  if (Output->fd < 0)
    Output->File.fFailed = TRUE;
}

BOOL OutputClose(OUTPUT *Output) {
  Flush(Output);
  if (Output->fd >= 0)
    return !Output->fFailed;
  return SavedFileCommit(&Output->File) && !Output->fFailed;
}

int OutputStraightDescriptor(const OUTPUT *Output) {
  if (Output->fd >= 0)
    return Output->fd;
  return Output->File.Way == SAVEWAY_STRAIGHT ? Output->File.fd : -1;
}

int OutputError(const OUTPUT *Output) {
  return Output->fd < 0 ? Output->File.Error : Output->Error;
}

std::size_t OutputReason(const OUTPUT *Output, char (&Out)[SAVEDFILE_REASON_MAX]) {
  if (Output->fd < 0 && Output->File.Step != SAVESTEP_OPEN && Output->File.Step != SAVESTEP_NONE)
    return SavedFileReason(&Output->File, Out);
  if (OutputError(Output) == 0) {
    Out[0] = '\0';
    return 0;
  }
  return SystemText(OutputError(Output), Out);
}
