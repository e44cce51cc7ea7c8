// The application record and one schedule row: the whole state of the
// program apart from what the dialog's controls hold. Included by every
// layer; it declares plain records only (the window-layer types it names
// come from platform/pm.h, which pulls in no toolkit).
#pragma once

#include "platform/pm.h"

// Sizes of the record's text fields, terminator included.
enum : std::size_t {
  CCH_NAME = 32,
  CCH_SAVETITLE = 64,
  CCH_HEADER = 64,
  CCH_SCHEDULEKEY = 16,
  CCH_SCHEDULETOP = 256,
  CCH_MESSAGE = 128,
  CCH_MSGTITLE = 16,
  CCH_CANTOPEN = 64,
  CCH_COLTITLE = 32,
  CCH_MONTHNAME = 4,
  CCH_DATE = 10,
  CCH_MONEY = 32,
};

typedef struct _MORT {
  USHORT cbSize;
  HWND hwndFrame;
  HWND hwndClient;
  HWND hwndContainer;
  HAB hab;
  double Principal;
  double APR;
  double Months;
  double Payment;
  char szAppName[CCH_NAME];
  char szTitle[CCH_NAME];
  char SaveTitle[CCH_SAVETITLE];
  char szHeader[CCH_HEADER];
  char szScheduleKey[4][CCH_SCHEDULEKEY];
  char szScheduleTop[CCH_SCHEDULETOP];
  char szCantCompute[CCH_MESSAGE];
  char szCantComputeTitle[CCH_MSGTITLE];
  char szQuorlDebt[CCH_MESSAGE];
  char szQuorlDebtTitle[CCH_MSGTITLE];
  char szCantOpen[CCH_CANTOPEN];
  char szCantOpenTitle[CCH_MSGTITLE];
  char Title[6][CCH_COLTITLE];
  char MonthName[12][CCH_MONTHNAME];
  // Shown when a report could not be written whole; the earlier file stays.
  char szCantWrite[CCH_CANTOPEN];
} MORT, *PMORT;

typedef struct _MORTRECORD {
  MINIRECORDCORE RecordCore;
  char Date[CCH_DATE];
  PSZ DateString;
  char Money[4][CCH_MONEY];
  PSZ MoneyString[4];
} MORTRECORD, *PMORTRECORD;

// Fills every text of the record; the handles and the four numbers keep what
// they hold (start-up creates the record zeroed, so a report saved before any
// computation succeeded shows zeros). Always TRUE.
BOOL Initialize(PMORT Mort);
