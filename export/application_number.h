// The export of the application number into every "pr" of the active document.
#pragma once

#include "export/walk.h"
#include "export/word_session.h"
#include "worksheet/worksheet.h"

namespace karbex {

inline constexpr std::string_view kApplicationNumberPlaceholder = "pr";

// How many "pr" a template of the choice 1..5 holds; any other choice counts as 1.
int ApplicationNumberSearches(int choice);

// Attaches to the running word processor and fills the "pr" placeholders of the template choice
// with the ApplicationNumber text, then the enterprise's totals when every part is filled
// (SendTotalsFromDocument). Failures of the word processor throw WordError.
void ExportApplicationNumber(WordProcessor& processor, const Worksheet& worksheet,
                             const WalkProgress& progress = {});
// The same, into a session already attached.
void ExportApplicationNumber(WordSession& session, const Worksheet& worksheet,
                             const WalkProgress& progress = {});
// The walk alone into a session already attached.
void SendApplicationNumberWalk(WordSession& session, const Worksheet& worksheet,
                               const WalkProgress& progress = {});

}  // namespace karbex
