// The inventory table as CSV, one source at a time: "Источник;Код;Наименование;г/с;т/год", the
// twelve rows of each source with the summary's texts, then one "Итого" row per code with the
// sums of the unrounded values written as the summary writes its values.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "paperwork/emissions.h"
#include "paperwork/paperwork_output.h"

namespace karbex {

enum class CsvFlavour {
  // For programs and spreadsheets: RFC 4180 with ';', UTF-8 with a byte-order mark, CRLF, every
  // field quoted (no import splits "8,4E-9" at its comma or "6001;1" at its semicolon), and a
  // text that a spreadsheet would take for a formula neutralised by a leading apostrophe.
  Spreadsheet,
  // For a terminal: no byte-order mark, LF, every field as it reads.
  Plain,
};

// A text as the spreadsheet flavour writes it before quoting: one beginning with '=', '+', '-',
// '@', a tab or a carriage return gets a leading apostrophe, so that no import runs it.
std::string NeutralisedText(std::string_view text);

class InventoryCsv : public PaperworkOutput {
 public:
  using Sink = std::function<void(std::string_view)>;
  InventoryCsv(Sink sink, CsvFlavour flavour);
  void Add(const SourceEmissions& source) override;
  void Finish() override;

 private:
  void Row(std::string_view source, std::string_view code, std::string_view name,
           std::string_view grams, std::string_view tonnes);
  Sink sink_;
  CsvFlavour flavour_;
  EmissionTotals totals_;
  char separator_ = ',';
  std::string line_;
};

}  // namespace karbex
