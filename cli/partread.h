// Saying when an amount text was read only in part: the companion reads
// its amounts exactly as the dialog reads its fields (a number at the start,
// the rest ignored), and says so instead of letting "250,000" pass as 250.
// Pure text work for cli/: no output, no locale.
#pragma once

#include <cstddef>

#include "platform/pmdef.h"

// Longest note, terminator included: the 31 characters of a number and the
// words around them.
inline constexpr std::size_t PART_READ_NOTE_MAX = 80;

// Whether an amount text is read only in part: what follows the number
// that its first 31 characters give (or the whole text, when they give
// none) is more than blanks. fCut says that the text goes on beyond what
// Text holds. When it is, writes what the text was read as into Note.
//   "250,000"       -> TRUE, "read as 250; the text after it is ignored"
//   "$250000"       -> TRUE, "holds no number, read as 0"
//   " 6.5 ", "", "1e400" -> FALSE
BOOL NoteReadInPart(const char *Text, BOOL fCut, char (&Note)[PART_READ_NOTE_MAX]);
