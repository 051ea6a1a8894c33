#include "export/export_results.h"

#include "export/results_placeholders.h"

namespace karbex {

void ExportResults(WordProcessor& processor, const Worksheet& worksheet,
                   const WalkProgress& progress) {
  SendResultsWalk(*processor.AttachRunning(), worksheet, progress);
}

void SendResultsWalk(WordSession& session, const Worksheet& worksheet,
                     const WalkProgress& progress) {
  const auto entries = ResultsPlaceholders();
  SendWalk(
      session, entries.size(),
      [&](std::size_t i) {
        return WalkStep{entries[i].placeholder, SourceText(worksheet, entries[i])};
      },
      progress);
}

}  // namespace karbex
