// The results export: the walk over the 605 placeholders of the results table.
#pragma once

#include "export/walk.h"
#include "export/word_session.h"
#include "worksheet/worksheet.h"

namespace karbex {

// Attaches to the running word processor and sends every entry of ResultsPlaceholders with the
// text its source shows at that step. Failures of the word processor throw WordError.
void ExportResults(WordProcessor& processor, const Worksheet& worksheet,
                   const WalkProgress& progress = {});
// The same walk into a session already attached.
void SendResultsWalk(WordSession& session, const Worksheet& worksheet,
                     const WalkProgress& progress = {});

}  // namespace karbex
