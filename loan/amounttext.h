// Amounts as people write them: grouped digits, a decimal point or a
// decimal comma, a currency sign before or after. The number itself is read
// by the number texts' parser (loan/numtext.h), once; this layer only
// checks the text's shape and hands the parser the plain digits. No
// locale, no allocation, no floating-point fault. May be included by any
// layer.
#pragma once

#include <cstddef>

#include "platform/pmdef.h"

// Longest amount text read, in bytes, blanks around it aside: what an
// entry field of the dialog holds. A longer text is no amount.
inline constexpr std::size_t AMOUNT_TEXT_MAX = CCH_ENTRYTEXT - 1;
// Longest plain form of an amount, terminator included: at most the
// text's own bytes.
inline constexpr std::size_t AMOUNT_PLAIN_MAX = AMOUNT_TEXT_MAX + 1;

// Reads Text as one amount, white space around it ignored: an optional
// sign; one optional currency sign ($, the euro sign, the pound sign in
// UTF-8) before or after the number, with or without a space (a plain,
// no-break, thin or narrow no-break one); the number's digits, grouped or
// not, then the decimal sign and digits; or a number with an exponent, or
// "inf", "infinity", "nan" in any case. The decimal sign is the comma when
// fDecimalComma, else the point; groups are separated by the other one or
// by one kind of space, three digits each after a first of one to three.
// TRUE with the value in *Value when the whole text is one amount; FALSE
// for anything else (an empty text included), *Value then 0. When Plain is
// not null it receives the plain form of the whole amount, or on FALSE of
// the longest amount at the text's start ("" when none).
//   ("250,000", point)      -> TRUE, 250000      ("$1,234,567.89") -> TRUE, 1234567.89
//   ("320.000,00 €", comma) -> TRUE, 320000      ("6,5", comma)    -> TRUE, 6.5
//   ("6,5", point)          -> FALSE, plain "6"  ("25,00,0")       -> FALSE, plain "25"
//   ("12abc", point)        -> FALSE, plain "12" ("1e5", point)    -> TRUE, 100000
BOOL ReadAmountText(const char *Text, BOOL fDecimalComma, double *Value, char (*Plain)[AMOUNT_PLAIN_MAX]);

// ReadAmountText for a Text whose length, std::strlen(Text), the caller
// knows already.
BOOL ReadAmountTextOf(const char *Text, std::size_t Length, BOOL fDecimalComma, double *Value,
                      char (*Plain)[AMOUNT_PLAIN_MAX]);

// Whether Text, white space around it aside, is longer than
// AMOUNT_TEXT_MAX bytes, so that ReadAmountText reads no amount of it.
//   "  250000  " -> FALSE     32 digits -> TRUE
BOOL IsAmountTextTooLong(const char *Text);
