// The exit statuses of korvane-cli, the same for every kind of run; --help
// and the README list them. May be included by cli/ and its tests only.
#pragma once

enum : int {
  STATUS_DONE = 0,    // the report was written whole
  STATUS_REFUSED = 1, // the loan was refused; its message is on standard error
  STATUS_USAGE = 2,   // the command line could not be read
  STATUS_OUTPUT = 3,  // the output could not be opened or written
};
