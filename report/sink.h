// Where the writers of report/ and cli/ put their bytes: a document goes to
// a PUTBYTES in pieces, in order; one line or field is built in a SINK, a
// bounded text of the caller's, first. Pure: no file, no locale, no
// allocation.
#pragma once

#include <cstddef>

// Takes the next Size bytes of a document; Out is the caller's own pointer.
typedef void (*PUTBYTES)(void *Out, const char *Bytes, std::size_t Size);

// Out holds Capacity bytes, terminator included, and is never written past;
// bytes that do not fit are dropped.

typedef struct _SINK {
  char *Out;
  std::size_t Capacity; // at least 1
  std::size_t Length;
} SINK;

inline void SinkByte(SINK *Sink, char Byte) {
  if (Sink->Length + 1 < Sink->Capacity)
    Sink->Out[Sink->Length++] = Byte;
}

// What fits of Text up to its first byte that fStop takes (the
// terminator must be one); returns that byte's place in Text, or the place
// of the first byte that found no room, after which the sink is full. The
// texts are short, so a library call would cost more than the copy; the
// room is looked at once for eight bytes while eight fit, and no byte is
// read past the one that stops the copy.
template <class STOP> inline const char *SinkUntil(SINK *Sink, const char *Text, STOP fStop) {
  char *Out = Sink->Out + Sink->Length;
  char *const Last = Sink->Out + Sink->Capacity - 1;
  for (; Last - Out >= 8; Out += 8, Text += 8)
    for (int I = 0; I < 8; ++I) {
      if (fStop(Text[I])) {
        Sink->Length = (std::size_t)(Out + I - Sink->Out);
        return Text + I;
      }
      Out[I] = Text[I];
    }
  for (; Out < Last && !fStop(*Text); ++Text)
    *Out++ = *Text;
  Sink->Length = (std::size_t)(Out - Sink->Out);
  return Text;
}

// What fits of Text.
inline void SinkText(SINK *Sink, const char *Text) {
  SinkUntil(Sink, Text, [](char Byte) { return Byte == '\0'; });
}

// Terminates the text and returns its length.
inline std::size_t SinkEnd(SINK *Sink) {
  Sink->Out[Sink->Length] = '\0';
  return Sink->Length;
}

// Out holds what fits of Text, terminated; returns the length.
//   "161761.35" into char[6] -> "16176"
template <std::size_t N> std::size_t CopyText(char (&Out)[N], const char *Text) {
  SINK Sink = {Out, N, 0};
  SinkText(&Sink, Text);
  return SinkEnd(&Sink);
}
