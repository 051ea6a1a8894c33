// What every fuzz target checks: a failed check aborts, so libFuzzer keeps the input.
#pragma once

#include <cstdlib>
#include <string>
#include <vector>

#include "export/application_number.h"
#include "export/export_results.h"
#include "export/recording_session.h"
#include "export/results_placeholders.h"
#include "flow/workbench.h"
#include "tests/support/scripted_word_processor.h"
#include "worksheet/fields.h"
#include "worksheet/worksheet.h"

namespace karbex::fuzz {

inline void Check(bool ok) {
  if (!ok) std::abort();
}

inline std::vector<std::string> Texts(const Worksheet& sheet) {
  std::vector<std::string> texts;
  texts.reserve(field::kCount);
  for (FieldId id = 0; id < field::kCount; ++id) texts.push_back(sheet.Text(id));
  return texts;
}

// Both walks into the tests' word processor, which keeps the commands and counts the sessions
// and walks: every step sent, the walks bracketed and closed, and the Worksheet read only.
inline void CheckBothWalks(const Worksheet& sheet) {
  const std::vector<std::string> before = Texts(sheet);
  test::ScriptedWordProcessor word;
  ExportResults(word, sheet);
  ExportApplicationNumber(word, sheet);
  std::size_t inserts = 0;
  for (const WordCommand& c : word.Commands()) inserts += c.name == "Insert";
  Check(inserts ==
        ResultsPlaceholders().size() +
            static_cast<std::size_t>(ApplicationNumberSearches(sheet.TemplateChoiceValue())));
  Check(word.OpenSessions() == 0 && !word.WalkBracketsBroken() &&
        word.WalksBegun() == word.WalksEnded());
  Check(Texts(sheet) == before);
}

// Every cell (text and flags), the stage boxes, the export box, the sheet boxes and the details:
// what a saved depot must give back when it is opened.
inline bool SameState(const Workbench& a, const Workbench& b) {
  for (FieldId id = 0; id < field::kCount; ++id) {
    const Cell& x = a.Sheet().At(id);
    const Cell& y = b.Sheet().At(id);
    if (x.text != y.text || x.readOnly != y.readOnly || x.enabled != y.enabled) return false;
  }
  for (Stage s : kAllStages) {
    if (!(a.Box(s) == b.Box(s))) return false;
  }
  for (Detail d : kAllDetails) {
    if (a.Sheet().Details().Text(d) != b.Sheet().Details().Text(d)) return false;
  }
  return a.ExportBoxVisible() == b.ExportBoxVisible() &&
         a.SheetBoxesVisible() == b.SheetBoxesVisible();
}

}  // namespace karbex::fuzz
