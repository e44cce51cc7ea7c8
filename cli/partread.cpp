// Part-read notes: the text is parsed as a field of the dialog holds it,
// and whatever the parser left over is looked at in the whole text.
#include "cli/partread.h"

#include <cstring>

#include "Korvane.h"
#include "loan/numtext.h"

namespace {

// The white space the parser skips before a number.
BOOL IsBlank(char Byte) {
  return Byte == ' ' || (Byte >= '\t' && Byte <= '\r');
}

const char *SkipBlanks(const char *Text) {
  while (IsBlank(*Text))
    ++Text;
  return Text;
}

void Append(char (&Note)[PART_READ_NOTE_MAX], std::size_t *Length, const char *Text, std::size_t Count) {
  Count = Count < PART_READ_NOTE_MAX - 1 - *Length ? Count : PART_READ_NOTE_MAX - 1 - *Length;
  std::memcpy(Note + *Length, Text, Count);
  *Length += Count;
  Note[*Length] = '\0';
}

} // namespace

BOOL NoteReadInPart(const char *Text, BOOL fCut, char (&Note)[PART_READ_NOTE_MAX]) {
  char Field[CCH_ENTRYTEXT];
  std::size_t Kept = strnlen(Text, CCH_ENTRYTEXT - 1);
  std::memcpy(Field, Text, Kept);
  Field[Kept] = '\0';
  const char *End;
  ParseDouble(Field, &End);
  if (*SkipBlanks(Text + (End - Field)) == '\0' && !fCut)
    return FALSE;
  std::size_t Length = 0;
  Note[0] = '\0';
  if (End == Field) {
    Append(Note, &Length, "holds no number, read as 0", 26);
    return TRUE;
  }
  const char *Number = SkipBlanks(Field);
  Append(Note, &Length, "read as ", 8);
  Append(Note, &Length, Number, (std::size_t)(End - Number));
  Append(Note, &Length, "; the text after it is ignored", 30);
  return TRUE;
}
