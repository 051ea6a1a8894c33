// Sources with any texts the depot reader takes (the source number, the details) through the
// inventory workbook, as .xlsx or .ods: the archive reads back whole, every XML part of it is
// well-formed, and no text became a formula (each format has its one sum of the 2-ТП sheet).
//
// The first byte picks the format (bit 0: .ods) and the separator (bit 1: '.'); the rest is split
// at form feeds into texts, six a source: its number, type, name, height, X1 and width.
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "fuzz_checks.h"
#include "package_checks.h"
#include "paperwork/emissions.h"
#include "paperwork/inventory_workbook.h"
#include "paperwork/sheet_writer.h"
#include "worksheet/text_limits.h"

using namespace karbex;
using fuzz::Check;

namespace {

// The workbook of `sources` written and read back, by entry.
std::map<std::string, std::string> Written(const std::vector<SourceEmissions>& sources, bool ods,
                                           char separator, std::string& first) {
  const std::string file =
      (std::filesystem::temp_directory_path() /
       ("karbex-workbook-fuzz-" + std::to_string(::getpid()) + (ods ? ".ods" : ".xlsx")))
          .string();
  {
    const auto writer = ods ? OdsWriter(file, separator) : XlsxWriter(file);
    InventoryWorkbook book(*writer, {});
    for (const SourceEmissions& s : sources) book.Add(s);
    book.Finish();
  }
  std::ifstream in(file, std::ios::binary);
  const std::string zip((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  ::unlink(file.c_str());
  return fuzz::ZipEntries(zip, &first);
}

// A formula as the writers mark one: an attribute (the .ods writes a text's quote as &quot;, so
// no text holds it) or an element (a text's < is written &lt;). A text may well read
// "table:formula=" itself.
const char* FormulaMark(bool ods) { return ods ? "table:formula=\"" : "<f>"; }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const bool ods = (data[0] & 1) != 0;
  const char separator = (data[0] & 2) != 0 ? '.' : ',';
  std::string_view rest(reinterpret_cast<const char*>(data) + 1, size - 1);
  std::vector<std::string_view> texts;
  while (texts.size() < 18) {
    const std::size_t end = rest.find('\f');
    texts.push_back(rest.substr(0, end));
    if (end == std::string_view::npos) break;
    rest.remove_prefix(end + 1);
  }
  const Detail details[] = {Detail::SourceType, Detail::SourceName, Detail::SourceHeight,
                            Detail::SourceX1, Detail::SourceWidth};
  std::vector<SourceEmissions> sources((texts.size() + 5) / 6);
  for (std::size_t i = 0; i < texts.size(); ++i) {
    SourceEmissions& s = sources[i / 6];
    const std::size_t k = i % 6;
    // Only what the one check where files are read lets through reaches a writer.
    if (TextProblem(texts[i], k == 0 ? kSourceNumberLimit : kFreeTextLimit)) return 0;
    if (k == 0) {
      s.sourceNumber = texts[i];
    } else {
      s.details.Set(details[k - 1], std::string(texts[i]));
    }
  }
  for (std::size_t i = 0; i < sources.size(); ++i) {
    sources[i].decimalSeparator = separator;
    for (std::size_t r = 0; r < kSummaryRows; ++r) {
      sources[i].rows[r].gramsPerSecond =
          static_cast<Real>(r + 1) * 1e-5L * static_cast<Real>(i + 1);
      sources[i].rows[r].tonnesPerYear = static_cast<Real>(r) * 0.25L;
      sources[i].rows[r].typedOver = (r + i) % 5 == 0;
    }
  }

  std::string first;
  const auto entries = Written(sources, ods, separator, first);
  std::size_t formulas = 0;
  for (const auto& [name, bytes] : entries) {
    if (name.ends_with(".xml") || name.ends_with(".rels")) {
      Check(fuzz::WellFormedXml(bytes));
      formulas += fuzz::Count(bytes, FormulaMark(ods));
    }
  }
  if (ods) {
    Check(first == "mimetype" &&
          entries.at("mimetype") == "application/vnd.oasis.opendocument.spreadsheet");
    Check(entries.count("content.xml") == 1 && entries.count("META-INF/manifest.xml") == 1);
  } else {
    Check(entries.count("[Content_Types].xml") == 1 && entries.count("xl/workbook.xml") == 1);
    for (int sheet = 1; sheet <= 4; ++sheet)
      Check(entries.count("xl/worksheets/sheet" + std::to_string(sheet) + ".xml") == 1);
  }
  // As many formulas as the same sources with plain texts give: the sums, never a text.
  static std::map<std::pair<bool, std::size_t>, std::size_t> plain;
  auto [known, added] = plain.emplace(std::make_pair(ods, sources.size()), 0);
  if (added) {
    std::vector<SourceEmissions> simple = sources;
    for (std::size_t i = 0; i < simple.size(); ++i) {
      simple[i].sourceNumber = std::to_string(i + 1);
      simple[i].details = {};
    }
    std::string ignored;
    for (const auto& [name, bytes] : Written(simple, ods, separator, ignored))
      known->second += fuzz::Count(bytes, FormulaMark(ods));
  }
  Check(formulas == known->second);
  return 0;
}
