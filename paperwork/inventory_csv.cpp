#include "paperwork/inventory_csv.h"

namespace karbex {

namespace {

// RFC 4180 with ';': quoted when it holds a delimiter, or always.
void Field(std::string& out, std::string_view text, bool quote) {
  if (!quote && text.find_first_of(";\"\r\n") == std::string_view::npos) {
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

}  // namespace

std::string NeutralisedText(std::string_view text) {
  // The characters that start a formula or a DDE call in the usual spreadsheets' imports.
  if (!text.empty() && std::string_view("=+-@\t\r").find(text.front()) != std::string_view::npos)
    return "'" + std::string(text);
  return std::string(text);
}

InventoryCsv::InventoryCsv(Sink sink, CsvFlavour flavour)
    : sink_(std::move(sink)), flavour_(flavour) {
  const bool sheet = flavour_ == CsvFlavour::Spreadsheet;
  if (sheet) sink_("\xEF\xBB\xBF");
  line_.clear();
  for (const std::string_view h : {"Источник", "Код", "Наименование", "г/с"}) {
    Field(line_, h, sheet);
    line_ += ';';
  }
  Field(line_, "т/год", sheet);
  line_ += sheet ? "\r\n" : "\n";
  sink_(line_);
}

void InventoryCsv::Row(std::string_view source, std::string_view code, std::string_view name,
                       std::string_view grams, std::string_view tonnes) {
  line_.clear();
  const bool sheet = flavour_ == CsvFlavour::Spreadsheet;
  for (const std::string_view text : {source, code, name}) {
    Field(line_, sheet ? NeutralisedText(text) : std::string(text), sheet);
    line_ += ';';
  }
  // The summary's number texts never begin a formula.
  Field(line_, grams, sheet);
  line_ += ';';
  Field(line_, tonnes, sheet);
  line_ += sheet ? "\r\n" : "\n";
  sink_(line_);
}

void InventoryCsv::Add(const SourceEmissions& source) {
  if (totals_.sources == 0) separator_ = source.decimalSeparator;
  for (std::size_t r = 0; r < kSummaryRows; ++r) {
    const EmissionRow& e = source.rows[r];
    Row(source.sourceNumber, OfficialCode(kSummary[r].code), kSummary[r].name, e.gramsText,
        e.tonnesText);
  }
  totals_.Add(source);
}

void InventoryCsv::Finish() {
  for (std::size_t r = 0; r < kSummaryRows; ++r) {
    Row("Итого", OfficialCode(kSummary[r].code), kSummary[r].name,
        ResultText(totals_.gramsPerSecond[r], separator_),
        ResultText(totals_.tonnesPerYear[r], separator_));
  }
}

}  // namespace karbex
