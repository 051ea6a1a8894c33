// The enterprise's totals after the last part of a report: per summary row its grams per second
// and tonnes per year over all the depots in the document. Like the cover's, the placeholders
// are Latin words without digits that no search of the other walks can take.
#pragma once

#include <array>
#include <span>
#include <string>
#include <string_view>

#include "export/word_session.h"
#include "worksheet/summary_rows.h"

namespace karbex {

// Row by row in the order of kSummary: the g/s place, then the t/year place.
std::span<const std::string_view> TotalsPlaceholders();

using TotalsTexts = std::array<std::string, 2 * kSummaryRows>;

// Fills the totals' places with `texts` (in TotalsPlaceholders order). A document without them
// (a form of the user's own) gets nothing and that is no failure. Failures of the word processor
// throw WordError.
void SendTotalsWalk(WordSession& session, const TotalsTexts& texts);

// The window exports one depot a click, so it sums what the document shows: once every part
// holds its depot (no "ist" is left) and the totals' places are still there, the totals are the
// sums of the values of the parts' summary tables, written by the summary's rule with
// `separator`. Nothing for a document without the places, with a part left to fill, or when the
// session cannot read tables. A summary value that is no number throws WordError, and nothing
// is filled then.
void SendTotalsFromDocument(WordSession& session, char separator);

// The heading cell of the parts' summary tables and the range of their rows (code, name, g/s,
// t/year).
inline constexpr std::string_view kSummaryTableHead = "Загрязняющее вещество";
inline constexpr std::string_view kSummaryTableRows = "A3:D14";

}  // namespace karbex
