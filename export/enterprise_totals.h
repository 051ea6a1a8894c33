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

}  // namespace karbex
