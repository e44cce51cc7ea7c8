// Ids of the program's resources: the main dialog and its twelve controls.
// May be included by ui/, the start-up and the tests and benchmarks that
// drive the dialog; names ids only.
#pragma once

enum : unsigned {
  DLG_MAIN = 100,
  CNR_SCHEDULE = 101,
  RB_PRINCIPAL = 102,
  RB_APR = 103,
  RB_MONTHS = 104,
  RB_PAYMENT = 105,
  EF_PRINCIPAL = 106,
  EF_APR = 107,
  SPB_MONTHS = 108,
  EF_PAYMENT = 109,
  PB_SAVE = 110,
  PB_COMPUTE = 111,
};
// The Exit button uses the window system's DID_OK (1).
