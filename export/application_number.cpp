#include "export/application_number.h"

#include <array>

#include "export/enterprise_totals.h"

namespace karbex {

int ApplicationNumberSearches(int choice) {
  static constexpr std::array<int, 5> kSearches{32, 34, 43, 46, 50};
  if (choice < 1 || choice > static_cast<int>(kSearches.size())) choice = 1;
  return kSearches[static_cast<std::size_t>(choice - 1)];
}

void ExportApplicationNumber(WordProcessor& processor, const Worksheet& worksheet,
                             const WalkProgress& progress) {
  ExportApplicationNumber(*processor.AttachRunning(), worksheet, progress);
}

void ExportApplicationNumber(WordSession& session, const Worksheet& worksheet,
                             const WalkProgress& progress) {
  SendApplicationNumberWalk(session, worksheet, progress);
  SendTotalsFromDocument(session, worksheet.DecimalSeparator());
}

void SendApplicationNumberWalk(WordSession& session, const Worksheet& worksheet,
                               const WalkProgress& progress) {
  const auto searches =
      static_cast<std::size_t>(ApplicationNumberSearches(worksheet.TemplateChoiceValue()));
  SendWalk(
      session, searches,
      [&](std::size_t) {
        return WalkStep{kApplicationNumberPlaceholder, worksheet.Text(field::ApplicationNumber)};
      },
      progress);
}

}  // namespace karbex
