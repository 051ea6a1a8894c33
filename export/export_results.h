// The results export: the walk over the 605 placeholders of the results table.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

#include "export/walk.h"
#include "export/word_session.h"
#include "worksheet/worksheet.h"

namespace karbex {

// Attaches to the running word processor and sends every entry of ResultsPlaceholders with the
// text its source shows at that step. Failures of the word processor throw WordError.
void ExportResults(WordProcessor& processor, const Worksheet& worksheet,
                   const WalkProgress& progress = {});
// The same walk into a session already attached. Before anything is sent it refuses a
// document whose last part was filled only in part (kPartlyFilled), and one whose cover already
// names this depot's source number (DepotAlreadyInReportMessage); then `check`, when given.
void SendResultsWalk(WordSession& session, const Worksheet& worksheet,
                     const WalkProgress& progress = {}, const std::function<void()>& check = {});

// The refusals of SendResultsWalk before anything is sent, for a walk that takes the results
// with other steps; ResultsDocumentQuestions are what they ask (WordSession::Foresee).
void CheckResultsDocument(WordSession& session, const Worksheet& worksheet);
WordSession::DocumentQuestions ResultsDocumentQuestions();

// The depot of the source number is in part `part` (from 1) of the report already.
std::string DepotAlreadyInReportMessage(std::string_view sourceNumber, std::size_t part);

}  // namespace karbex
