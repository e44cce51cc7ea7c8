// A schedule row as the table holds it, made from its five texts, for the
// tests of the writers that read rows. Tests only.
#pragma once

#include <cstring>

#include "Korvane.h"

inline MORTRECORD Row(const char *Date, const char *P, const char *I, const char *R, const char *T) {
  MORTRECORD Record{};
  std::strcpy(Record.Date, Date);
  const char *Money[4] = {P, I, R, T};
  for (int Column = 0; Column < 4; ++Column)
    std::strcpy(Record.Money[Column], Money[Column]);
  return Record;
}
