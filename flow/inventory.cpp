#include "flow/inventory.h"

#include <variant>

#include "base/errors.h"
#include "calc/arithmetic.h"
#include "calc/calculations.h"
#include "calc/sheet.h"
#include "worksheet/summary_rows.h"

namespace karbex {

namespace {

// The value computed, or the text's when the text is not what it gives.
Real ValueOrText(const Worksheet& ws, FieldId field, Real computed) {
  const char sep = ws.DecimalSeparator();
  if (ResultText(computed, sep) == ws.Text(field)) return computed;
  return ParseNumber(ws.Text(field), sep);
}

}  // namespace

SummaryValues UnroundedSummary(const Worksheet& ws, std::size_t row) {
  const FieldId gramsField = field::SummaryGramsPerSecond(row);
  const FieldId tonnesField = field::SummaryTonnesPerYear(row);
  SummaryValues computed;
  try {
    if (const auto* p = std::get_if<Pollutant>(&kSummary.at(row).source)) {
      computed.tonnesPerYear = SheetTonnesPerYear(ws, SchemeOf(*p));
      computed.gramsPerSecond = SheetGramsPerSecond(ws, SchemeOf(*p));
    } else {
      const HeavyMetal m = std::get<HeavyMetal>(kSummary.at(row).source);
      computed.tonnesPerYear = HeavyMetalTonnesPerYear(ws, m);
      computed.gramsPerSecond = HeavyMetalGramsPerSecond(ws, m);
    }
  } catch (const CalcError&) {
    // A cell typed over into something unreadable: the summary's text is all there is.
    const char sep = ws.DecimalSeparator();
    return {ParseNumber(ws.Text(gramsField), sep), ParseNumber(ws.Text(tonnesField), sep)};
  }
  return {ValueOrText(ws, gramsField, computed.gramsPerSecond),
          ValueOrText(ws, tonnesField, computed.tonnesPerYear)};
}

}  // namespace karbex
