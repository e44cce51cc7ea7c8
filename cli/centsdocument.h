// The lender's schedule, or the year rows, written as the report, CSV or
// JSON. May be included by cli/ only; it formats through report/centsrows.h.
#pragma once

#include "cli/args.h"
#include "cli/document.h"
#include "save/output.h"

// Writes Document's Cents rows to Output as Format (text, csv or json).
void WriteCentsDocument(OUTPUT *Output, FORMAT Format, const DOCUMENT *Document);
