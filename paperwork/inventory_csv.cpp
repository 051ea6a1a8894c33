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

// ="0301": a spreadsheet's import takes a quoted "0301" for the number 301, a formula's text
// it keeps. A text that would need quoting cannot be such a formula: it is quoted as it is.
void TextField(std::string& out, std::string_view text) {
  if (text.find_first_of(";\"\r\n") != std::string_view::npos) {
    Field(out, text, true);
    return;
  }
  out += "=\"";
  out += text;
  out += '"';
}

}  // namespace

InventoryCsv::InventoryCsv(Sink sink, CsvFlavour flavour)
    : sink_(std::move(sink)), flavour_(flavour) {
  if (flavour_ == CsvFlavour::Spreadsheet) sink_("\xEF\xBB\xBF");
  line_.clear();
  const bool plain = flavour_ == CsvFlavour::Plain;
  for (const std::string_view h : {"Источник", "Код", "Наименование", "г/с"}) {
    Field(line_, h, false);
    line_ += ';';
  }
  Field(line_, "т/год", false);
  line_ += plain ? "\n" : "\r\n";
  sink_(line_);
}

void InventoryCsv::Row(std::string_view source, std::string_view code, std::string_view name,
                       std::string_view grams, std::string_view tonnes) {
  line_.clear();
  const bool sheet = flavour_ == CsvFlavour::Spreadsheet;
  if (sheet && source != "Итого") {
    TextField(line_, source);
  } else {
    Field(line_, source, false);
  }
  line_ += ';';
  if (sheet) {
    TextField(line_, code);
  } else {
    Field(line_, code, false);
  }
  line_ += ';';
  Field(line_, name, false);
  line_ += ';';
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
  totals_.Add(source, PaymentSetup{});
}

void InventoryCsv::Finish() {
  for (std::size_t r = 0; r < kSummaryRows; ++r) {
    Row("Итого", OfficialCode(kSummary[r].code), kSummary[r].name,
        ResultText(totals_.gramsPerSecond[r], separator_),
        ResultText(totals_.tonnesPerYear[r], separator_));
  }
}

}  // namespace karbex
