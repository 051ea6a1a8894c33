// What a text from outside the program (a depot file, a rates file, the details dialog) may hold,
// so that every output carries it whole: the report, the .xlsx and .ods sheets, the CSV and a
// terminal. Checked once, where the text is read; nothing later has to guess.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "worksheet/depot_details.h"
#include "worksheet/fields.h"

namespace karbex {

struct TextLimit {
  std::size_t characters;  // at most this many characters (code points)
  bool tabAndLineFeed;     // the only control characters a text may hold, if any
};

// What one cell of a spreadsheet holds.
inline constexpr std::size_t kSpreadsheetCellCharacters = 32767;
// A source's number is a short code on a map ("6001"); a long one is a mistake.
inline constexpr TextLimit kSourceNumberLimit{32, false};
// A cell's text: a number, a choice, an application number; one line.
inline constexpr TextLimit kCellTextLimit{kSpreadsheetCellCharacters, false};
// A free text (a detail, the rates' regulation): may be pasted with tabs and line breaks.
inline constexpr TextLimit kFreeTextLimit{kSpreadsheetCellCharacters, true};

TextLimit LimitOf(FieldId id);
TextLimit LimitOf(Detail d);

// Why `text` cannot be taken, in Russian and without the field's name (the caller puts it
// first): bytes that are not UTF-8 (a lone surrogate among them), a control character (C0, DEL,
// C1) other than those the limit allows, a non-character (U+FFFE, U+FFFF, U+FDD0 to U+FDEF and the
// last two of every plane), or more characters than the limit. Empty when it can be taken.
std::optional<std::string> TextProblem(std::string_view text, TextLimit limit);

// The length of the well-formed UTF-8 sequence at the start of `s`, or 0 (none, a surrogate,
// an overlong form or a sequence cut short).
std::size_t Utf8SequenceLength(std::string_view s);

}  // namespace karbex
