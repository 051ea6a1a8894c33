// Sources with any number the depot reader takes through the spreadsheet's CSV, read back as a
// spreadsheet's import does by default (';' between fields, '"' around them, CRLF between rows):
// every row has the header's columns, no cell begins as a formula (=, +, -, @) or with a tab or
// a carriage return, and each source's cell is its number, at most behind the one character that
// neutralises it.
//
// The input is split at form feeds into the sources' numbers (at most five).
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz_checks.h"
#include "paperwork/emissions.h"
#include "paperwork/inventory_csv.h"
#include "worksheet/text_limits.h"

using namespace karbex;
using fuzz::Check;

namespace {

using Rows = std::vector<std::vector<std::string>>;

// RFC 4180 as an import reads it: a quoted field to its closing quote, "" a quote inside.
Rows Imported(std::string_view csv) {
  Rows rows(1);
  rows.back().emplace_back();
  bool quoted = false;
  for (std::size_t i = 0; i < csv.size(); ++i) {
    const char c = csv[i];
    std::string& cell = rows.back().back();
    if (quoted) {
      if (c == '"' && i + 1 < csv.size() && csv[i + 1] == '"') {
        cell += '"';
        ++i;
      } else if (c == '"') {
        quoted = false;
      } else {
        cell += c;
      }
    } else if (c == '"') {
      quoted = true;
    } else if (c == ';') {
      rows.back().emplace_back();
    } else if (c == '\r' && i + 1 < csv.size() && csv[i + 1] == '\n') {
      ++i;
      rows.emplace_back();
      rows.back().emplace_back();
    } else {
      cell += c;
    }
  }
  Check(!quoted);
  Check(rows.back().size() == 1 && rows.back().back().empty());  // the last row ended
  rows.pop_back();
  return rows;
}

bool StartsAFormula(std::string_view cell) {
  return !cell.empty() && std::string_view("=+-@\t\r").find(cell.front()) != std::string_view::npos;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view rest(reinterpret_cast<const char*>(data), size);
  std::vector<SourceEmissions> sources;
  while (sources.size() < 5) {
    const std::size_t end = rest.find('\f');
    const std::string_view number = rest.substr(0, end);
    // Only what the one check where files are read lets through reaches the table.
    if (TextProblem(number, kSourceNumberLimit)) return 0;
    SourceEmissions s;
    s.sourceNumber = number;
    for (std::size_t r = 0; r < kSummaryRows; ++r) {
      s.rows[r].gramsPerSecond = static_cast<Real>(r) * 1e-4L;
      s.rows[r].tonnesPerYear = static_cast<Real>(r) * 0.5L;
      s.rows[r].gramsText = ResultText(s.rows[r].gramsPerSecond, ',');
      s.rows[r].tonnesText = ResultText(s.rows[r].tonnesPerYear, ',');
    }
    sources.push_back(std::move(s));
    if (end == std::string_view::npos) break;
    rest.remove_prefix(end + 1);
  }
  std::string csv;
  InventoryCsv table([&](std::string_view s) { csv += s; }, CsvFlavour::Spreadsheet);
  for (const SourceEmissions& s : sources) table.Add(s);
  table.Finish();

  Check(csv.rfind("\xEF\xBB\xBF", 0) == 0);
  const Rows rows = Imported(std::string_view(csv).substr(3));
  Check(rows.size() == 1 + kSummaryRows * (sources.size() + 1));
  for (const auto& row : rows) {
    Check(row.size() == rows.front().size());
    for (const std::string& cell : row) Check(!StartsAFormula(cell));
  }
  for (std::size_t i = 0; i < sources.size(); ++i) {
    const std::string& number = sources[i].sourceNumber;
    for (std::size_t r = 0; r < kSummaryRows; ++r) {
      const std::string& cell = rows[1 + i * kSummaryRows + r].front();
      Check(cell == number ||
            (StartsAFormula(number) && cell.size() == number.size() + 1 && cell.ends_with(number)));
    }
  }
  return 0;
}
