// Several depot texts (split at form feeds) through the inventory table: every completed set
// gives a table of one header, twelve rows a depot and twelve totals, every line ended by CRLF,
// every quoted field closed, each depot's summary texts in its rows.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "flow/depot_input.h"
#include "flow/scenario.h"
#include "fuzz_checks.h"
#include "paperwork/emissions.h"
#include "paperwork/inventory_csv.h"
#include "worksheet/summary_rows.h"

using namespace karbex;
using fuzz::Check;

namespace {

// Lines of CSV: CRLF outside quotes ends one.
std::size_t CsvLines(std::string_view csv) {
  std::size_t lines = 0;
  bool quoted = false;
  for (std::size_t i = 0; i < csv.size(); ++i) {
    if (csv[i] == '"') quoted = !quoted;
    if (!quoted && csv[i] == '\r') {
      Check(i + 1 < csv.size() && csv[i + 1] == '\n');
      ++lines;
    }
  }
  Check(!quoted);
  return lines;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view rest(reinterpret_cast<const char*>(data), size);
  std::vector<std::unique_ptr<Scenario>> runs;
  std::vector<DepotInput> inputs;
  while (runs.size() < 5) {
    const std::size_t end = rest.find('\f');
    DepotInput input;
    try {
      input = ParseDepotInput(rest.substr(0, end));
    } catch (const DepotInputError&) {
      return 0;
    }
    runs.push_back(std::make_unique<Scenario>(','));
    if (runs.back()->Run(input) != RunStatus::Completed) return 0;
    inputs.push_back(input);
    if (end == std::string_view::npos) break;
    rest.remove_prefix(end + 1);
  }
  std::vector<const Worksheet*> sheets;
  std::string csv;
  InventoryCsv table([&](std::string_view s) { csv += s; }, CsvFlavour::Spreadsheet);
  for (std::size_t i = 0; i < runs.size(); ++i) {
    sheets.push_back(&runs[i]->Bench().Sheet());
    table.Add(EmissionsOf(runs[i]->Bench().Sheet(), inputs[i]));
  }
  table.Finish();
  Check(csv.rfind("\xEF\xBB\xBF", 0) == 0);
  Check(CsvLines(csv) == 1 + kSummaryRows * (sheets.size() + 1));
  // Each depot's rows carry its summary's own texts; no value is written as nan or inf.
  for (const Worksheet* ws : sheets) {
    for (std::size_t r = 0; r < kSummaryRows; ++r) {
      Check(csv.find(";\"" + ws->Text(field::SummaryGramsPerSecond(r)) + "\";\"" +
                     ws->Text(field::SummaryTonnesPerYear(r)) + "\"\r\n") != std::string::npos);
    }
  }
  Check(csv.find("nan") == std::string::npos && csv.find("inf") == std::string::npos);
  return 0;
}
