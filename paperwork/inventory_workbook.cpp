#include "paperwork/inventory_workbook.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "base/errors.h"

namespace karbex {

namespace {

using Row = std::vector<WorkbookCell>;

WorkbookCell Text(std::string_view s) { return WorkbookCell::Text(s); }
WorkbookCell Bold(std::string_view s) { return WorkbookCell::Text(s, true); }
WorkbookCell Result(Real x) { return WorkbookCell::Number(x, NumberStyle::Result); }
WorkbookCell Money(Real x) { return WorkbookCell::Number(x, NumberStyle::Money); }
WorkbookCell Plain(Real x) { return WorkbookCell::Number(x, NumberStyle::Plain); }

// A typed parameter: a number when it reads as one a spreadsheet can hold, else the text as
// typed ("1e400" would be stored as infinity or 0).
WorkbookCell Parameter(const std::string& text, char separator) {
  if (text.empty()) return {};
  try {
    const Real x = ParseNumber(text, separator);
    if (std::isfinite(static_cast<double>(x))) return Plain(x);
  } catch (const CalcError&) {
  }
  return Text(text);
}

WorkbookCell Remark(bool typedOver) { return typedOver ? Text(kTypedOverRemark) : WorkbookCell{}; }

constexpr std::string_view kNoRate = "ставка не установлена";

const std::vector<double> kEmissionsWidths{12, 8, 62, 14, 14, 18};
// The table of sources in the column order of the inventory of stationary sources (Приказ
// Минприроды России от 19.11.2021 № 871): the source, its geometry, the gas-air mixture, then
// each pollutant and the source's total.
const std::vector<std::string_view> kSourcesHeader{
    "Номер источника",
    "Тип источника",
    "Наименование источника",
    "Количество источников под номером",
    "Высота источника, м",
    "Диаметр устья или длина и ширина, м",
    "X1, м",
    "Y1, м",
    "X2, м",
    "Y2, м",
    "Ширина площадного источника, м",
    "Скорость ГВС, м/с",
    "Объём ГВС, м³/с",
    "Температура ГВС, °C",
    "Код вещества",
    "Наименование вещества",
    "г/с",
    "т/год",
    "Всего от источника, т/год",
    "Примечание",
};
const std::vector<double> kSourcesWidths{10, 18, 30, 12, 10, 14, 9,  9,  9,  9,
                                         12, 10, 10, 12, 8,  62, 14, 14, 14, 18};
const std::vector<double> kAirFormWidths{52, 62, 16};
const std::vector<double> kFeeWidths{22, 8, 62, 14, 22, 12, 16};

Row Header(std::initializer_list<std::string_view> names) {
  Row row;
  for (const auto n : names) row.push_back(Bold(n));
  return row;
}

}  // namespace

AirFormGroup AirFormGroupOf(std::size_t summaryRow) {
  const auto& source = kSummary.at(summaryRow).source;
  if (std::holds_alternative<HeavyMetal>(source)) return AirFormGroup::Solid;
  switch (std::get<Pollutant>(source)) {
    case Pollutant::SO2:
      return AirFormGroup::SulphurDioxide;
    case Pollutant::CO:
      return AirFormGroup::CarbonMonoxide;
    case Pollutant::NOx:
      return AirFormGroup::NitrogenOxides;
    case Pollutant::CmHm:
      return AirFormGroup::Hydrocarbons;
    case Pollutant::Soot:
    case Pollutant::Pb:
      return AirFormGroup::Solid;
  }
  return AirFormGroup::Solid;
}

InventoryWorkbook::InventoryWorkbook(SheetWriter& writer, PaymentSetup payment)
    : writer_(writer), payment_(std::move(payment)) {
  emissions_ = writer_.AddSheet("Выбросы", kEmissionsWidths);
  sources_ = writer_.AddSheet("Источники", kSourcesWidths);
  airForm_ = writer_.AddSheet("2-ТП (воздух)", kAirFormWidths);
  fee_ = writer_.AddSheet("Плата", kFeeWidths);

  writer_.AppendRow(emissions_,
                    Header({"Источник", "Код", "Наименование", "г/с", "т/год", "Примечание"}));
  emissionsRows_ = 1;
  Row header;
  for (const auto n : kSourcesHeader) header.push_back(Bold(n));
  writer_.AppendRow(sources_, header);
  sourcesRows_ = 1;

  const Real coefficient = PaymentCoefficient(payment_.terms);
  const std::vector<Row> head{
      {Bold("Плата за негативное воздействие на окружающую среду: выбросы в атмосферный воздух")},
      {Text("Год"), Plain(payment_.rates.year)},
      {Text("Ставки"), Text(payment_.rates.regulation)},
      {Text("Категория выброса"), Text(CategoryCaption(payment_.terms.category))},
      {Text("Особо охраняемая территория"),
       Text(payment_.terms.protectedArea ? "да (коэффициент 2)" : "нет")},
      {Text("Коэффициент"), Plain(coefficient)},
      {},
      Header({"Источник", "Код", "Наименование", "т/год", "Ставка, руб./т", "Коэффициент",
              "Плата, руб."}),
  };
  for (const Row& row : head) writer_.AppendRow(fee_, row);
  feeRows_ = static_cast<int>(head.size());
}

std::uint64_t InventoryWorkbook::LongestSheetRows(std::uint64_t sources) {
  // "Плата": its head of 8 rows, a row a code of each source, a blank row, the sums of the codes
  // and the enterprise's total. "2-ТП (воздух)", as long for any number: section 2's 2 heads,
  // codes, sum and blank row, section 1's 10 rows and the check. The others are shorter.
  return std::max<std::uint64_t>(8 + kSummaryRows * sources + 1 + kSummaryRows + 1,
                                 2 + kSummaryRows + 2 + 10 + 1);
}

void InventoryWorkbook::Add(const SourceEmissions& source) {
  const Real coefficient = PaymentCoefficient(payment_.terms);
  const auto p = [&](Detail d) -> const std::string& { return source.details.Text(d); };
  const char sep = source.decimalSeparator;
  Real sourceTonnes = 0;
  for (const EmissionRow& row : source.rows) sourceTonnes += row.tonnesPerYear;
  for (std::size_t r = 0; r < kSummaryRows; ++r) {
    const EmissionRow& e = source.rows[r];
    const std::string code = OfficialCode(kSummary[r].code);
    writer_.AppendRow(emissions_,
                      Row{Text(source.sourceNumber), Text(code), Text(kSummary[r].name),
                          Result(e.gramsPerSecond), Result(e.tonnesPerYear), Remark(e.typedOver)});
    // The source's own columns on its first row, as the official table lists a source once.
    Row row;
    if (r == 0) {
      row = {Text(source.sourceNumber),
             Text(p(Detail::SourceType)),
             Text(p(Detail::SourceName)),
             Parameter(p(Detail::SourceCount), sep),
             Parameter(p(Detail::SourceHeight), sep),
             Text("—"),
             Parameter(p(Detail::SourceX1), sep),
             Parameter(p(Detail::SourceY1), sep),
             Parameter(p(Detail::SourceX2), sep),
             Parameter(p(Detail::SourceY2), sep),
             Parameter(p(Detail::SourceWidth), sep),
             Text("—"),
             Text("—"),
             Text("—")};
    } else {
      row.resize(14);
    }
    row.insert(row.end(), {Text(code), Text(kSummary[r].name), Result(e.gramsPerSecond),
                           Result(e.tonnesPerYear), r == 0 ? Result(sourceTonnes) : WorkbookCell{},
                           Remark(e.typedOver)});
    writer_.AppendRow(sources_, row);

    const auto rate = payment_.rates.RateOf(code);
    Row fee{Text(source.sourceNumber), Text(code), Text(kSummary[r].name), Result(e.tonnesPerYear)};
    if (rate) {
      fee.insert(fee.end(),
                 {Money(*rate), Plain(coefficient),
                  Money(*PaymentFor(e.tonnesPerYear, code, payment_.rates, payment_.terms))});
    } else {
      fee.push_back(Text(kNoRate));
    }
    writer_.AppendRow(fee_, fee);
  }
  emissionsRows_ += static_cast<int>(kSummaryRows);
  sourcesRows_ += static_cast<int>(kSummaryRows);
  feeRows_ += static_cast<int>(kSummaryRows);
  totals_.Add(source);
  payments_.Add(source, payment_);
}

void InventoryWorkbook::Finish() {
  const Real coefficient = PaymentCoefficient(payment_.terms);
  writer_.AppendRow(emissions_, Row{});
  for (std::size_t r = 0; r < kSummaryRows; ++r) {
    writer_.AppendRow(
        emissions_, Row{Bold("Итого"), Text(OfficialCode(kSummary[r].code)), Text(kSummary[r].name),
                        Result(totals_.gramsPerSecond[r]), Result(totals_.tonnesPerYear[r])});
  }

  // Section 2 lists each pollutant; section 1 groups them, and the two must agree.
  writer_.AppendRow(airForm_, Row{Bold("Раздел 2. Выбросы отдельных загрязняющих веществ")});
  writer_.AppendRow(airForm_, Header({"Код", "Наименование", "Выброшено, т"}));
  Real section2 = 0;
  std::array<Real, 5> groups{};
  Real gaseous = 0;
  for (std::size_t r = 0; r < kSummaryRows; ++r) {
    const Real t = totals_.tonnesPerYear[r];
    writer_.AppendRow(airForm_,
                      Row{Text(OfficialCode(kSummary[r].code)), Text(kSummary[r].name), Result(t)});
    section2 += t;
    const AirFormGroup g = AirFormGroupOf(r);
    groups[static_cast<std::size_t>(g)] += t;
    if (g != AirFormGroup::Solid) gaseous += t;
  }
  const int first = 2, last = first + static_cast<int>(kSummaryRows) - 1;
  writer_.AppendRow(airForm_, Row{Bold("Итого по разделу 2"),
                                  {},
                                  WorkbookCell::Sum(first, last, section2, NumberStyle::Result)});
  writer_.AppendRow(airForm_, Row{});
  const Real solid = groups[static_cast<std::size_t>(AirFormGroup::Solid)];
  const Real section1 = solid + gaseous;
  const auto group = [&](AirFormGroup g) { return Result(groups[static_cast<std::size_t>(g)]); };
  const std::vector<Row> section1Rows{
      {Bold("Раздел 1. Выбросы по группам веществ")},
      Header({"Показатель", "", "Выброшено, т"}),
      {Text("Всего"), {}, Result(section1)},
      {Text("в том числе: твёрдые"), {}, Result(solid)},
      {Text("газообразные и жидкие"), {}, Result(gaseous)},
      {Text("из них: диоксид серы"), {}, group(AirFormGroup::SulphurDioxide)},
      {Text("оксид углерода"), {}, group(AirFormGroup::CarbonMonoxide)},
      {Text("оксиды азота (в пересчёте на NO2)"), {}, group(AirFormGroup::NitrogenOxides)},
      {Text("углеводороды"), {}, group(AirFormGroup::Hydrocarbons)},
      {},
  };
  for (const Row& row : section1Rows) writer_.AppendRow(airForm_, row);
  // The form takes tonnes to three decimals: the sums must agree as written.
  const char sep = ',';
  const bool agree = ResultText(section1, sep) == ResultText(section2, sep);
  writer_.AppendRow(airForm_, Row{Text("Проверка: раздел 2 в сумме равен строке «Всего» раздела 1"),
                                  {},
                                  Text(agree ? "сходится" : "не сходится")});

  writer_.AppendRow(fee_, Row{});
  for (std::size_t r = 0; r < kSummaryRows; ++r) {
    const std::string code = OfficialCode(kSummary[r].code);
    Row row{Bold("Итого"), Text(code), Text(kSummary[r].name), Result(totals_.tonnesPerYear[r])};
    if (const auto rate = payment_.rates.RateOf(code)) {
      row.insert(row.end(), {Money(*rate), Plain(coefficient), Money(payments_.payment[r])});
    } else {
      row.push_back(Text(kNoRate));
    }
    writer_.AppendRow(fee_, row);
  }
  writer_.AppendRow(
      fee_, Row{Bold("Всего по предприятию"), {}, {}, {}, {}, {}, Money(payments_.Total())});
  writer_.Finish();
}

}  // namespace karbex
