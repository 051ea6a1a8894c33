#include "export/export_results.h"

#include "export/results_placeholders.h"

namespace karbex {

void ExportResults(WordProcessor& processor, const Worksheet& worksheet,
                   const WalkProgress& progress) {
  SendResultsWalk(*processor.AttachRunning(), worksheet, progress);
}

namespace {

std::string_view Trimmed(std::string_view text) {
  const auto begin = text.find_first_not_of(" \t\r\n");
  if (begin == std::string_view::npos) return {};
  return text.substr(begin, text.find_last_not_of(" \t\r\n") - begin + 1);
}

}  // namespace

WordSession::DocumentQuestions ResultsDocumentQuestions() {
  const auto entries = ResultsPlaceholders();
  const std::string number(entries[0].placeholder);
  const std::string second(entries[1].placeholder);
  const std::string last(entries.back().placeholder);
  return {{number, second, last}, {number}, {{last, second}}};
}

// The walk fills a part from its first place to its last: a part that holds its last
// placeholder but no longer its second (the first is the cover's) was broken off.
void CheckResultsDocument(WordSession& session, const Worksheet& worksheet) {
  const auto entries = ResultsPlaceholders();
  if (session.FoundBefore(std::string(entries.back().placeholder),
                          std::string(entries[1].placeholder)))
    throw WordError(std::string(kPartlyFilled));
  // The first place of each part is its source number in the cover's table, one row a depot.
  const std::string number = SourceText(worksheet, entries[0]);
  if (Trimmed(number).empty()) return;
  const auto filled = session.CellsAbove(std::string(entries[0].placeholder));
  for (std::size_t row = 0; row < filled.size(); ++row) {
    if (Trimmed(filled[row]) == Trimmed(number))
      throw WordError(DepotAlreadyInReportMessage(Trimmed(number), row + 1));
  }
}

std::string DepotAlreadyInReportMessage(std::string_view sourceNumber, std::size_t part) {
  return "Гараж с номером источника " + std::string(sourceNumber) +
         " уже выгружен в этот отчёт (часть " + std::to_string(part) +
         "). Каждый гараж выгружается в отчёт один раз: откройте файл другого гаража или "
         "откройте шаблон заново. Ничего не записано.";
}

void SendResultsWalk(WordSession& session, const Worksheet& worksheet, const WalkProgress& progress,
                     const std::function<void()>& check) {
  const auto entries = ResultsPlaceholders();
  SendWalk(
      session, entries.size(),
      [&](std::size_t i) {
        return WalkStep{entries[i].placeholder, SourceText(worksheet, entries[i])};
      },
      progress,
      [&] {
        session.Foresee(ResultsDocumentQuestions());
        CheckResultsDocument(session, worksheet);
        if (check) check();
      });
}

}  // namespace karbex
