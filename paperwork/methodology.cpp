#include "paperwork/methodology.h"

#include "worksheet/summary_rows.h"

namespace karbex {

std::string_view MethodologyOf(std::size_t summaryRow) {
  const auto& source = kSummary.at(summaryRow).source;
  if (std::holds_alternative<HeavyMetal>(source)) return "Киев, 2001";
  // Lead: of leaded petrol by the transport methodology, of unleaded by the heavy metals'.
  if (std::get<Pollutant>(source) == Pollutant::Pb) return "Киев, 2000; 2001";
  return SheetMethodology();
}

std::string_view SheetMethodology() { return "Киев, 2000"; }

}  // namespace karbex
