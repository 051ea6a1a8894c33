// The inventory table as CSV, one source at a time: "Источник;Код;Наименование;г/с;т/год", the
// twelve rows of each source with the summary's texts, then one "Итого" row per code with the
// sums of the unrounded values written as the summary writes its values.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "paperwork/emissions.h"
#include "paperwork/inventory_workbook.h"

namespace karbex {

enum class CsvFlavour {
  // For a spreadsheet: UTF-8 with a byte-order mark, CRLF; codes and source numbers as ="0301"
  // so that they stay texts, every number quoted so that "8,4E-9" is not split at its comma.
  Spreadsheet,
  // For a terminal: no byte-order mark, LF, every field as it reads.
  Plain,
};

class InventoryCsv {
 public:
  using Sink = std::function<void(std::string_view)>;
  InventoryCsv(Sink sink, CsvFlavour flavour);
  void Add(const SourceEmissions& source);
  void Finish();

 private:
  void Row(std::string_view source, std::string_view code, std::string_view name,
           std::string_view grams, std::string_view tonnes);
  Sink sink_;
  CsvFlavour flavour_;
  EnterpriseTotals totals_;
  char separator_ = ',';
  std::string line_;
};

}  // namespace karbex
