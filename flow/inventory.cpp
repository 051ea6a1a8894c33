#include "flow/inventory.h"

#include <variant>

#include "calc/arithmetic.h"
#include "calc/calculations.h"
#include "calc/sheet.h"
#include "worksheet/errors.h"
#include "worksheet/summary_rows.h"

namespace karbex {

namespace {

// RFC 4180, with ';' as the delimiter.
void AppendField(std::string& out, std::string_view text) {
  if (text.find_first_of(";\"\r\n") == std::string_view::npos) {
    out += text;
    return;
  }
  out += '"';
  for (char c : text) {
    if (c == '"') out += '"';
    out += c;
  }
  out += '"';
}

void AppendRow(std::string& out, std::string_view source, std::string_view code,
               std::string_view name, std::string_view grams, std::string_view tonnes) {
  AppendField(out, source);
  out += ';';
  AppendField(out, code);
  out += ';';
  AppendField(out, name);
  out += ';';
  AppendField(out, grams);
  out += ';';
  AppendField(out, tonnes);
  out += "\r\n";
}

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

std::string InventoryCsv(const std::vector<const Worksheet*>& depots) {
  std::string out = "\xEF\xBB\xBF";
  AppendRow(out, "Источник", "Код", "Наименование", "г/с", "т/год");
  std::vector<SummaryValues> totals(kSummaryRows);
  for (const Worksheet* ws : depots) {
    for (std::size_t r = 0; r < kSummaryRows; ++r) {
      AppendRow(out, ws->Text(field::SourceNumber), kSummary[r].code, kSummary[r].name,
                ws->Text(field::SummaryGramsPerSecond(r)),
                ws->Text(field::SummaryTonnesPerYear(r)));
      const SummaryValues v = UnroundedSummary(*ws, r);
      totals[r].gramsPerSecond = Add(totals[r].gramsPerSecond, v.gramsPerSecond);
      totals[r].tonnesPerYear = Add(totals[r].tonnesPerYear, v.tonnesPerYear);
    }
  }
  const char sep = depots.empty() ? ',' : depots.front()->DecimalSeparator();
  for (std::size_t r = 0; r < kSummaryRows; ++r) {
    AppendRow(out, "Итого", kSummary[r].code, kSummary[r].name,
              ResultText(totals[r].gramsPerSecond, sep), ResultText(totals[r].tonnesPerYear, sep));
  }
  return out;
}

}  // namespace karbex
