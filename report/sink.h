// A bounded text sink for the writers of report/ and cli/: Out holds
// Capacity bytes, terminator included, and is never written past; bytes
// that do not fit are dropped. Pure: no file, no locale, no allocation.
#pragma once

#include <cstddef>

typedef struct _SINK {
  char *Out;
  std::size_t Capacity; // at least 1
  std::size_t Length;
} SINK;

inline void SinkByte(SINK *Sink, char Byte) {
  if (Sink->Length + 1 < Sink->Capacity)
    Sink->Out[Sink->Length++] = Byte;
}

inline void SinkText(SINK *Sink, const char *Text) {
  for (; *Text; ++Text)
    SinkByte(Sink, *Text);
}

// Terminates the text and returns its length.
inline std::size_t SinkEnd(SINK *Sink) {
  Sink->Out[Sink->Length] = '\0';
  return Sink->Length;
}
