// The window system's plain types: integers, BOOL, handles as numbers, the
// calendar date and the smallest container record, and the longest path.
// May be included by any layer; the pure layers (loan/, report/ and the
// application record) include this header instead of pm.h, so that they can
// name no window call. Declares types and constants only: no function, no
// message, no Qt.
#pragma once

#include <cstddef>
#include <cstdint>

typedef std::uint32_t ULONG;
typedef std::int32_t LONG;
typedef std::uint16_t USHORT;
typedef std::int16_t SHORT;
typedef std::uint8_t UCHAR;
typedef ULONG BOOL;
typedef char *PSZ;
typedef const char *PCSZ;
typedef void *PVOID;

enum : BOOL { FALSE = 0, TRUE = 1 };

// Handles are small numbers looked up in the window layer's own table.
typedef std::uintptr_t LHANDLE;
typedef LHANDLE HWND;
typedef LHANDLE HAB;
typedef LHANDLE HMQ;
typedef LHANDLE HMODULE;

inline constexpr LHANDLE NULLHANDLE = 0;

// An entry field's text with its terminator: a field holds 31 characters,
// all that Compute reads, so that what is shown is what is computed. Every
// amount text of the program, typed or read from a command line, has this
// size.
inline constexpr std::size_t CCH_ENTRYTEXT = 32;

// Longest path the file dialog hands back, with its terminator.
inline constexpr std::size_t CCHMAXPATH = 4096;

typedef struct _CDATE {
  UCHAR day;
  UCHAR month;
  USHORT year;
} CDATE, *PCDATE;

// The head of every container record; the program's rows extend it.
typedef struct _MINIRECORDCORE {
  ULONG cb;
  ULONG flRecordAttr;
  struct _MINIRECORDCORE *preccNextRecord;
  PSZ pszIcon;
} MINIRECORDCORE, *PMINIRECORDCORE;
