// A window's place as four numbers, for comparing and printing the places
// the layout gives; shared by the layout arithmetic test and the placement
// test.
#pragma once

#include <ostream>

#include "platform/pm.h"

struct RECT4 {
  LONG x, y, cx, cy;
  bool operator==(const RECT4 &) const = default;
};

inline RECT4 Of(const SWP &Swp) {
  return {Swp.x, Swp.y, Swp.cx, Swp.cy};
}

inline void PrintTo(const RECT4 &Rect, std::ostream *Out) {
  *Out << Rect.x << "," << Rect.y << " " << Rect.cx << "x" << Rect.cy;
}
