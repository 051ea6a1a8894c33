#include "paperwork/inventory_workbook.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "base/errors.h"
#include "paperwork/methodology.h"

namespace karbex {

namespace {

using Row = std::vector<WorkbookCell>;

WorkbookCell Text(std::string_view s) { return WorkbookCell::Text(s); }
WorkbookCell Bold(std::string_view s) { return WorkbookCell::Text(s, true); }
WorkbookCell Result(Real x) { return WorkbookCell::Number(x, NumberStyle::Result); }
WorkbookCell Money(Real x) { return WorkbookCell::Number(x, NumberStyle::Money); }
WorkbookCell Tonnes(Real x) { return WorkbookCell::Number(x, NumberStyle::Tonnes); }
WorkbookCell Plain(Real x) { return WorkbookCell::Number(x, NumberStyle::Plain); }
const WorkbookCell kDash = WorkbookCell::Text("—");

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

Row Headings(std::initializer_list<std::string_view> names) {
  Row row;
  for (const auto n : names) row.push_back(WorkbookCell::Heading(n));
  return row;
}

// The sum of `sumColumn` over the rows first..last whose `keyColumn` holds the text `key`.
std::string SumOfKey(int keyColumn, int sumColumn, int first, int last, std::string_view key) {
  return "SUMPRODUCT((" + RangeName(keyColumn, first, last) + "=\"" + std::string(key) + "\")*" +
         RangeName(sumColumn, first, last) + ")";
}

// "Дизельное топливо": the counts table's heading of the fuel on one line.
std::string CountFuelCaption(CountFuel fuel) {
  const auto lines = HeadingLines(fuel);
  return std::string(lines[0]) + (lines[1].empty() ? "" : " ") + std::string(lines[1]);
}

constexpr std::string_view kNoRate = "ставка не установлена";

// The sources the chart shows one by one; with more, it shows the enterprise's totals.
constexpr std::size_t kChartedSources = 12;

// The title, the enterprise, its ИНН and the year, the methodologies.
constexpr int kTitleRows = 2 + static_cast<int>(kMethodologyLines.size());

// Wide enough for the names and, wrapped, the headings.
const std::vector<double> kEmissionsWidths{12, 8, 58, 12, 12, 18, 16};

// Table 3.2 of the inventory report of stationary sources (приказ Минприроды России от
// 19.11.2021 № 871), in its column order as two public transcriptions give it.
const std::vector<std::string_view> kSourcesHeadings{
    "Номер ИЗАВ",
    "Тип ИЗАВ",
    "Наименование ИЗАВ",
    "Количество ИЗАВ под одним номером",
    "Высота ИЗАВ, м",
    "Диаметр устья, м",
    "Длина устья, м",
    "Ширина устья, м",
    "Координата X1, м",
    "Координата Y1, м",
    "Координата X2, м",
    "Координата Y2, м",
    "Ширина площадного ИЗАВ, м",
    "Номер режима (стадии) выброса",
    "Скорость ГВС, м/с",
    "Вертикальная составляющая скорости выхода ГВС, м/с",
    "Объём ГВС, м³/с",
    "Температура ГВС, °C",
    "Плотность ГВС, кг/м³",
    "Код ЗВ",
    "Наименование ЗВ",
    "Концентрация ЗВ, мг/м³",
    "Выброс ЗВ, г/с",
    "Выброс ЗВ, т/год",
    "Итого за год выброс ЗВ источником, т/год",
    "Примечание",
};
const std::vector<double> kSourcesWidths{10, 26, 40, 11, 9,  9,  9, 9,  11, 11, 11, 11, 11,
                                         10, 9,  14, 9,  11, 10, 8, 58, 13, 12, 12, 14, 16};

// Table 3.1, the sources of release of each source (приказ Минприроды России от 19.11.2021
// № 871): the columns a depot's area source fills, named as in the order's table as far as one
// third-party transcription gives them (not verified against the order's own text).
const std::vector<std::string_view> kReleasesHeadings{
    "Номер ИЗАВ",
    "Наименование производства (цеха, участка)",
    "Номер источника выделения",
    "Наименование источника выделения",
    "Время работы источника выделения, ч/сут",
    "Время работы источника выделения, ч/год",
    "Код ЗВ",
    "Наименование ЗВ",
    "Количество ЗВ, отходящих от источника выделения, т/год",
    "Примечание",
};
const std::vector<double> kReleasesWidths{10, 30, 12, 50, 13, 13, 8, 58, 18, 16};
// A depot's one source of release: its vehicles driving in its territory.
constexpr std::string_view kReleaseName = "Движение автотранспорта по территории предприятия";

// Table 3.8, mobile sources (п. 40 приказа Минприроды России от 19.11.2021 № 871): what the
// paragraph asks of each kind, named as one third-party transcription gives them (not verified
// against the order's own text); the first column ties the vehicles to the depot's source.
const std::vector<std::string_view> kVehiclesHeadings{
    "Номер ИЗАВ (площадка)",
    "Вид передвижного источника",
    "Количество, шт.",
    "Скорость движения по территории, км/ч",
    "Вид топлива",
    "Время работы за сезон, ч",
    "Время работы за год, ч",
    "Код ЗВ",
    "Наименование ЗВ",
    "Выброс ЗВ, г/с",
    "Выброс ЗВ, т/год",
    "Методика расчёта",
    "Примечание",
};
const std::vector<double> kVehiclesWidths{11, 34, 12, 14, 20, 12, 12, 8, 58, 12, 12, 18, 16};
constexpr int kVehicleNotes = 2;

const std::vector<double> kSubstancesWidths{8, 60, 16, 16, 14, 16, 16, 16};
const std::vector<double> kAirFormWidths{60, 10, 9, 16, 16, 14, 14, 16, 16};
const std::vector<double> kFeeWidths{12, 8, 60, 12, 16, 13, 16};

struct AirFormLine {
  int line;
  std::string_view code;
  std::string_view name;
};
// Section 1 of the form, its lines and codes (приказ Росстата от 08.11.2018 № 661).
constexpr std::array<AirFormLine, 9> kAirFormLines{{
    {101, "0001", "Всего"},
    {102, "0002", "в том числе: твёрдые"},
    {103, "0004", "газообразные и жидкие"},
    {104, "0330", "из них: диоксид серы"},
    {105, "0337", "оксид углерода"},
    {106, "0012", "оксиды азота (в пересчёте на NO2)"},
    {107, "0401", "углеводороды (без летучих органических соединений)"},
    {108, "0006", "летучие органические соединения (ЛОС)"},
    {109, "0005", "прочие газообразные и жидкие"},
}};

}  // namespace

int AirFormLineOf(std::size_t summaryRow) {
  const auto& source = kSummary.at(summaryRow).source;
  if (std::holds_alternative<HeavyMetal>(source)) return 102;
  switch (std::get<Pollutant>(source)) {
    case Pollutant::SO2:
      return 104;
    case Pollutant::CO:
      return 105;
    case Pollutant::NOx:
      return 106;
    case Pollutant::CmHm:
      // 2754, saturated hydrocarbons C12-C19: not found in the form's list of volatile organic
      // compounds, so line 107; not verified against the form's instructions.
      return 107;
    case Pollutant::Soot:
    case Pollutant::Pb:
      return 102;
  }
  return 102;
}

InventoryWorkbook::InventoryWorkbook(SheetWriter& writer, PaymentSetup payment)
    : writer_(writer), payment_(std::move(payment)) {
  emissions_ = writer_.AddSheet("Выбросы", {kEmissionsWidths, kTitleRows + 1, 1});
  releases_ = writer_.AddSheet("Источники выделения", {kReleasesWidths, kTitleRows + 2, 1});
  sources_ = writer_.AddSheet("Источники", {kSourcesWidths, kTitleRows + 2, 1});
  substances_ = writer_.AddSheet("Итоги по веществам", {kSubstancesWidths, kTitleRows + 2, 0});
  vehicles_ = writer_.AddSheet("Передвижные источники", {kVehiclesWidths, kTitleRows + 2, 1});
  airForm_ = writer_.AddSheet("2-ТП (воздух)", {kAirFormWidths, kTitleRows + 3, 0});
  fee_ = writer_.AddSheet("Плата", {kFeeWidths, kTitleRows + 3, 1});
}

void InventoryWorkbook::Begin(const DepotDetails& enterprise) {
  begun_ = true;
  const std::string& name = enterprise.Text(Detail::EnterpriseName);
  const std::string& inn = enterprise.Text(Detail::EnterpriseInn);
  const std::string title = "Предприятие: " + (name.empty() ? std::string("—") : name) +
                            "; ИНН: " + (inn.empty() ? std::string("—") : inn) +
                            "; год: " + std::to_string(payment_.rates.year);
  const auto open = [&](int sheet, std::string_view caption) {
    writer_.AppendRow(sheet, Row{Bold(caption)});
    writer_.AppendRow(sheet, Row{Text(title)});
    for (const std::string_view line : kMethodologyLines) writer_.AppendRow(sheet, Row{Text(line)});
  };
  open(emissions_, "Выбросы загрязняющих веществ в атмосферный воздух по источникам");
  writer_.AppendRow(emissions_, Headings({"Источник", "Код ЗВ", "Наименование ЗВ", "г/с", "т/год",
                                          "Методика", "Примечание"}));
  emissionsRows_ = firstEmissionRow_ = kTitleRows + 1;

  // A sheet's headings and, below them, their numbers.
  const auto headed = [&](int sheet, const std::vector<std::string_view>& names) {
    Row headings, numbers;
    for (std::size_t c = 0; c < names.size(); ++c) {
      headings.push_back(WorkbookCell::Heading(names[c]));
      numbers.push_back(WorkbookCell::Heading(std::to_string(c + 1)));
    }
    writer_.AppendRow(sheet, headings);
    writer_.AppendRow(sheet, numbers);
  };
  open(releases_,
       "Таблица 3.1. Источники выделения загрязняющих веществ (приказ Минприроды России от "
       "19.11.2021 № 871)");
  headed(releases_, kReleasesHeadings);

  open(sources_,
       "Таблица 3.2. Стационарные источники выбросов и их параметры (приказ Минприроды России "
       "от 19.11.2021 № 871)");
  headed(sources_, kSourcesHeadings);
  sourcesRows_ = kTitleRows + 2;

  open(substances_,
       "Выбросы загрязняющих веществ по предприятию и их очистка (таблица 3.7, приказ "
       "Минприроды России от 19.11.2021 № 871)");
  writer_.AppendRow(substances_,
                    Headings({"Код ЗВ", "Наименование ЗВ", "Отходит от источников выделения, т/год",
                              "Выброшено без очистки, т/год", "Поступило на очистку, т/год",
                              "Уловлено и обезврежено, т/год", "из них утилизировано, т/год",
                              "Всего выброшено в атмосферу, т/год"}));
  writer_.AppendRow(substances_, Headings({"1", "2", "3", "4", "5", "6", "7", "8"}));

  open(vehicles_,
       "Таблица 3.8. Передвижные источники выбросов (п. 40 приказа Минприроды России от "
       "19.11.2021 № 871)");
  headed(vehicles_, kVehiclesHeadings);

  open(airForm_, "2-ТП (воздух). Сведения об охране атмосферного воздуха");

  open(fee_, "Плата за негативное воздействие на окружающую среду: выбросы в атмосферный воздух");
  const Real coefficient = PaymentCoefficient(payment_.terms);
  writer_.AppendRow(fee_, Row{Text("Ставки"), {}, Text(payment_.rates.regulation)});
  writer_.AppendRow(
      fee_, Row{Text("Категория"),
                {},
                Text(std::string(CategoryCaption(payment_.terms.category)) +
                     (payment_.terms.protectedArea ? "; особо охраняемая территория (× 2)" : "") +
                     "; коэффициент " + GeneralText(coefficient, ','))});
  writer_.AppendRow(fee_, Headings({"Источник", "Код ЗВ", "Наименование ЗВ", "т/год",
                                    "Ставка, руб./т", "Коэффициент", "Плата, руб."}));
  feeRows_ = firstFeeRow_ = kTitleRows + 3;
}

InventoryWorkbook::SheetRows InventoryWorkbook::LongestFixedSheet(std::uint64_t sources) {
  // "Плата": the title rows, the rates, the category and the headings, a row a code of each
  // source, a blank row, the sums of the codes and the enterprise's total. "2-ТП (воздух)", as
  // long for any number: the title rows, section 1's title, headings and 9 lines, 4 notes, a blank
  // row, section 2's title and headings, its 9 pollutants, their sum and the check.
  const std::uint64_t fee = kTitleRows + 3 + kSummaryRows * sources + 1 + kSummaryRows + 1;
  const std::uint64_t airForm = kTitleRows + 3 + 9 + 4 + 1 + 2 + 9 + 2;
  return fee >= airForm ? SheetRows{"Плата", fee} : SheetRows{"2-ТП (воздух)", airForm};
}

InventoryWorkbook::SheetRows InventoryWorkbook::LongestSheet(std::uint64_t sources) {
  // "Передвижные источники" at most: the title rows, the headings and their numbers, a row a
  // pollutant sheet of every group and fuel of each source, the notes. The others are shorter.
  const std::uint64_t vehicles = kTitleRows + 2 + kGroups * kCountFuels * kPollutants * sources +
                                 static_cast<std::uint64_t>(kVehicleNotes);
  const SheetRows fixed = LongestFixedSheet(sources);
  return vehicles >= fixed.rows ? SheetRows{"Передвижные источники", vehicles} : fixed;
}

void InventoryWorkbook::Add(const SourceEmissions& source) {
  if (!begun_) Begin(source.details);
  const Real coefficient = PaymentCoefficient(payment_.terms);
  const auto p = [&](Detail d) -> const std::string& { return source.details.Text(d); };
  const char sep = source.decimalSeparator;
  for (std::size_t r = 0; r < kSummaryRows; ++r) {
    const EmissionRow& e = source.rows[r];
    const std::string code = OfficialCode(kSummary[r].code);
    writer_.AppendRow(emissions_, Row{Text(source.sourceNumber), Text(code), Text(kSummary[r].name),
                                      Result(e.gramsPerSecond), Result(e.tonnesPerYear),
                                      Text(MethodologyOf(r)), Remark(e.typedOver)});
    // The source's own columns on its first row, as the official table lists a source once; an
    // area source of vehicles has no mouth and no gas-air mixture, and one mode.
    Row row;
    if (r == 0) {
      row = {Text(source.sourceNumber),
             Text(p(Detail::SourceType)),
             Text(p(Detail::SourceName)),
             Parameter(p(Detail::SourceCount), sep),
             Parameter(p(Detail::SourceHeight), sep),
             kDash,
             kDash,
             kDash,
             Parameter(p(Detail::SourceX1), sep),
             Parameter(p(Detail::SourceY1), sep),
             Parameter(p(Detail::SourceX2), sep),
             Parameter(p(Detail::SourceY2), sep),
             Parameter(p(Detail::SourceWidth), sep),
             Plain(1),
             kDash,
             kDash,
             kDash,
             kDash,
             kDash};
    } else {
      row.resize(19);
    }
    // One mode: the year's tonnes of the mode are the source's tonnes of the substance.
    row.insert(row.end(), {Text(code), Text(kSummary[r].name), kDash, Result(e.gramsPerSecond),
                           Result(e.tonnesPerYear), Result(e.tonnesPerYear), Remark(e.typedOver)});
    writer_.AppendRow(sources_, row);

    // Its one source of release, listed once as the source above.
    Row release;
    if (r == 0) {
      release = {
          Text(source.sourceNumber), Text(p(Detail::DepotName)), Plain(1), Text(kReleaseName), {},
          Plain(source.drivingHours)};
    } else {
      release.resize(6);
    }
    release.insert(release.end(), {Text(code), Text(kSummary[r].name), Result(e.tonnesPerYear),
                                   Remark(e.typedOver)});
    writer_.AppendRow(releases_, release);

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
  Vehicles(source);
  totals_.Add(source);
  payments_.Add(source, payment_);
  if (totals_.sources <= kChartedSources) {
    charted_.push_back(source.sourceNumber);
    for (const EmissionRow& e : source.rows) Chart(e.tonnesPerYear);
  }
}

void InventoryWorkbook::Vehicles(const SourceEmissions& source) {
  for (const VehicleKind& kind : source.vehicles) {
    // The kind's columns on its first row; speed, hours of the season and g/s are the user's.
    Row first{Text(source.sourceNumber),
              Text(Caption(kind.group)),
              Plain(kind.count),
              {},
              Text(CountFuelCaption(kind.fuel)),
              {},
              Plain(kind.hours)};
    bool any = false;
    for (std::size_t r = 0; r < kSummaryRows; ++r) {
      const auto* pollutant = std::get_if<Pollutant>(&kSummary[r].source);
      if (pollutant == nullptr) continue;
      const auto& tonnes = kind.tonnes[Index(*pollutant)];
      if (!tonnes) continue;
      Row row = any ? Row(first.size()) : first;
      row.insert(row.end(), {Text(OfficialCode(kSummary[r].code)),
                             Text(kSummary[r].name),
                             {},
                             Result(*tonnes),
                             Text(SheetMethodology()),
                             Remark(source.rows[r].typedOver)});
      writer_.AppendRow(vehicles_, row);
      any = true;
    }
    if (!any) writer_.AppendRow(vehicles_, first);
  }
}

void InventoryWorkbook::Chart(Real tonnes) {
  if (!(tonnes > 0)) return;
  if (smallest_ == 0 || tonnes < smallest_) smallest_ = tonnes;
  if (tonnes > largest_) largest_ = tonnes;
}

void InventoryWorkbook::AirForm() {
  std::array<Real, 10> byLine{};  // 100 + k
  for (std::size_t r = 0; r < kSummaryRows; ++r)
    byLine[static_cast<std::size_t>(AirFormLineOf(r) - 100)] += totals_.tonnesPerYear[r];
  byLine[3] = byLine[4] + byLine[5] + byLine[6] + byLine[7] + byLine[8] + byLine[9];
  byLine[1] = byLine[2] + byLine[3];

  writer_.AppendRow(airForm_,
                    Row{Bold("Раздел 1. Выбросы загрязняющих веществ в атмосферный воздух, их "
                             "очистка и утилизация, т")});
  writer_.AppendRow(
      airForm_,
      Headings({"Наименование показателя", "№ строки", "Код ЗВ", "Выброшено без очистки, всего",
                "в том числе от организованных источников", "Поступило на очистку",
                "Уловлено и обезврежено", "из них утилизировано", "Всего выброшено в атмосферу"}));
  writer_.AppendRow(airForm_, Headings({"А", "Б", "В", "2", "3", "4", "5", "6", "7"}));
  const int first = kTitleRows + 3;  // line 101
  const auto rowOf = [&](int line) { return first + line - 101; };
  // Section 2 follows section 1, its note rows and its own headings.
  const int notes = 4;
  std::vector<std::size_t> listed;
  for (std::size_t r = 0; r < kSummaryRows; ++r) {
    const int line = AirFormLineOf(r);
    if (line == 102 || line >= 107) listed.push_back(r);
  }
  const int section2 = rowOf(109) + 1 + notes + 1 + 2;
  const int section2Last = section2 + static_cast<int>(listed.size()) - 1;
  for (const AirFormLine& l : kAirFormLines) {
    const int row = rowOf(l.line);
    const Real t = byLine[static_cast<std::size_t>(l.line - 100)];
    WorkbookCell column2;
    if (l.line == 101) {
      column2 = WorkbookCell::Calculated(CellName(rowOf(102), 3) + "+" + CellName(rowOf(103), 3), t,
                                         NumberStyle::Tonnes);
    } else if (l.line == 103) {
      column2 = WorkbookCell::Calculated(
          "SUM(" + CellName(rowOf(104), 3) + ":" + CellName(rowOf(109), 3) + ")", t,
          NumberStyle::Tonnes);
    } else if (l.line == 102 || l.line >= 107) {
      // The sum of section 2's pollutants of this line.
      column2 = WorkbookCell::Calculated(
          SumOfKey(1, 3, section2, section2Last, std::to_string(l.line)), t, NumberStyle::Tonnes);
    } else {
      column2 = Tonnes(t);
    }
    // 7 = 2 + 4 - 5.
    const WorkbookCell column7 = WorkbookCell::Calculated(
        CellName(row, 3) + "+" + CellName(row, 5) + "-" + CellName(row, 6), t, NumberStyle::Tonnes);
    writer_.AppendRow(airForm_, Row{Text(l.name), Text(std::to_string(l.line)), Text(l.code),
                                    column2, Tonnes(0), Tonnes(0), Tonnes(0), Tonnes(0), column7});
  }
  for (const std::string_view note : {
           "Автотранспортное предприятие выбрасывает без очистки и от неорганизованных "
           "источников: графа 2 равна графе 7, графы 3–6 равны 0.",
           "Код 2754 отнесён к строке 107 (углеводороды без ЛОС); по указаниям по заполнению "
           "формы не сверено.",
           "Тонны показаны с тремя знаками после запятой, как их принимает форма; в ячейках — "
           "неокруглённые значения.",
           "Форма представляется при разрешённых выбросах более 10 т/год (от 5 до 10 т/год — "
           "при выбросах веществ I и II классов опасности).",
       })
    writer_.AppendRow(airForm_, Row{Text(note)});
  writer_.AppendRow(airForm_, Row{});
  writer_.AppendRow(airForm_, Row{Bold("Раздел 2. Выбросы отдельных загрязняющих веществ "
                                       "(строки 102, 107, 108 и 109 раздела 1), т")});
  writer_.AppendRow(airForm_,
                    Headings({"Наименование ЗВ", "Строка раздела 1", "Код ЗВ", "Выброшено, т"}));
  Real section2Sum = 0;
  for (const std::size_t r : listed) {
    const Real t = totals_.tonnesPerYear[r];
    writer_.AppendRow(airForm_, Row{Text(kSummary[r].name), Text(std::to_string(AirFormLineOf(r))),
                                    Text(OfficialCode(kSummary[r].code)), Tonnes(t)});
    section2Sum += t;
  }
  writer_.AppendRow(
      airForm_, Row{Bold("Итого по разделу 2"),
                    {},
                    {},
                    WorkbookCell::Sum(section2, section2Last, section2Sum, NumberStyle::Tonnes)});
  // The check the form asks for: section 2 against column 7 of the lines it lists.
  const Real lines = byLine[2] + byLine[7] + byLine[8] + byLine[9];
  const char sep = ',';
  const bool agree = FormatNumber(section2Sum, {NumberForm::Fixed, 18, 3, sep}) ==
                     FormatNumber(lines, {NumberForm::Fixed, 18, 3, sep});
  writer_.AppendRow(
      airForm_,
      Row{Text("Проверка: итог раздела 2 равен графе 7 строк 102, 107, 108 и 109"),
          {},
          {},
          WorkbookCell::Calculated(CellName(rowOf(102), 8) + "+" + CellName(rowOf(107), 8) + "+" +
                                       CellName(rowOf(108), 8) + "+" + CellName(rowOf(109), 8),
                                   lines, NumberStyle::Tonnes),
          Text(agree ? "сходится" : "не сходится")});
}

void InventoryWorkbook::Finish() {
  if (!begun_) Begin({});
  const Real coefficient = PaymentCoefficient(payment_.terms);
  const int last = emissionsRows_ - 1;
  writer_.AppendRow(emissions_, Row{});
  const int firstTotal = emissionsRows_ + 1;
  for (std::size_t r = 0; r < kSummaryRows; ++r) {
    const std::string code = OfficialCode(kSummary[r].code);
    writer_.AppendRow(emissions_,
                      Row{Bold("Итого"), Text(code), Text(kSummary[r].name),
                          WorkbookCell::Calculated(SumOfKey(1, 3, firstEmissionRow_, last, code),
                                                   totals_.gramsPerSecond[r], NumberStyle::Result),
                          WorkbookCell::Calculated(SumOfKey(1, 4, firstEmissionRow_, last, code),
                                                   totals_.tonnesPerYear[r], NumberStyle::Result),
                          Text(MethodologyOf(r))});
  }
  // t/year per pollutant: a series per source while the legend can name them, else the totals.
  BarChart chart;
  chart.title = "Выбросы, т/год";
  chart.valueAxis = "т/год (логарифмическая шкала)";
  chart.row = kTitleRows + 1;
  chart.column = 8;
  chart.categoryColumn = 1;
  if (totals_.sources <= kChartedSources) {
    chart.firstRow = firstEmissionRow_;
    chart.lastRow = firstEmissionRow_ + static_cast<int>(kSummaryRows) - 1;
    for (std::size_t k = 0; k < totals_.sources; ++k) {
      const int first = firstEmissionRow_ + static_cast<int>(k * kSummaryRows);
      chart.series.push_back(
          {"Источник " + charted_[k], 4, first, first + static_cast<int>(kSummaryRows) - 1});
    }
  } else {
    chart.firstRow = firstTotal;
    chart.lastRow = firstTotal + static_cast<int>(kSummaryRows) - 1;
    chart.series.push_back({"Итого", 4, chart.firstRow, chart.lastRow});
  }
  for (const Real t : totals_.tonnesPerYear) Chart(t);
  // Whole powers of ten around every bar; zeros are not drawn on a logarithmic axis.
  if (smallest_ > 0) {
    chart.minimum = std::pow(10.0, std::floor(std::log10(static_cast<double>(smallest_))));
    chart.maximum = std::pow(10.0, std::ceil(std::log10(static_cast<double>(largest_)) + 1e-9));
  }
  if (totals_.sources > 0) writer_.AddChart(emissions_, chart);

  // Table 3.7: nothing is cleaned at a depot, so all that leaves the sources is emitted.
  const int firstSubstance = kTitleRows + 2;
  for (std::size_t r = 0; r < kSummaryRows; ++r) {
    const int row = firstSubstance + static_cast<int>(r);
    const Real t = totals_.tonnesPerYear[r];
    writer_.AppendRow(substances_,
                      Row{Text(OfficialCode(kSummary[r].code)), Text(kSummary[r].name), Result(t),
                          Result(t), Result(0), Result(0), Result(0),
                          WorkbookCell::Calculated(CellName(row, 2) + "-" + CellName(row, 5), t,
                                                   NumberStyle::Result)});
  }
  Row all{Bold("Всего"), {}};
  const int lastSubstance = firstSubstance + static_cast<int>(kSummaryRows) - 1;
  Real sum = 0;
  for (const Real t : totals_.tonnesPerYear) sum += t;
  for (int c = 2; c < 8; ++c) {
    const bool moved = c == 2 || c == 3 || c == 7;
    all.push_back(
        WorkbookCell::Sum(firstSubstance, lastSubstance, moved ? sum : 0, NumberStyle::Result));
  }
  writer_.AppendRow(substances_, all);
  writer_.AppendRow(substances_,
                    Row{Text("Очистки выбросов на автотранспортном предприятии нет: "
                             "уловлено 0, выброшено всё, что отходит от источников.")});

  writer_.AppendRow(
      vehicles_,
      Row{Text("Время работы за год — время движения по территории из расчёта, разделённое по "
               "числу машин; скорость, время за сезон и г/с заполняет пользователь.")});
  writer_.AppendRow(vehicles_,
                    Row{Text("Тяжёлые металлы рассчитаны по топливу предприятия в целом, без "
                             "деления по видам транспорта: см. лист «Выбросы».")});

  AirForm();

  const int lastFee = feeRows_ - 1;
  writer_.AppendRow(fee_, Row{});
  const int firstFeeTotal = feeRows_ + 1;
  for (std::size_t r = 0; r < kSummaryRows; ++r) {
    const std::string code = OfficialCode(kSummary[r].code);
    Row row{Bold("Итого"), Text(code), Text(kSummary[r].name),
            WorkbookCell::Calculated(SumOfKey(1, 3, firstFeeRow_, lastFee, code),
                                     totals_.tonnesPerYear[r], NumberStyle::Result)};
    if (const auto rate = payment_.rates.RateOf(code)) {
      row.insert(row.end(), {Money(*rate), Plain(coefficient),
                             WorkbookCell::Calculated(SumOfKey(1, 6, firstFeeRow_, lastFee, code),
                                                      payments_.payment[r], NumberStyle::Money)});
    } else {
      row.push_back(Text(kNoRate));
    }
    writer_.AppendRow(fee_, row);
  }
  writer_.AppendRow(
      fee_, Row{Bold("Всего по предприятию"),
                {},
                {},
                {},
                {},
                {},
                WorkbookCell::Sum(firstFeeTotal, firstFeeTotal + static_cast<int>(kSummaryRows) - 1,
                                  payments_.Total(), NumberStyle::Money)});
  writer_.Finish();
}

}  // namespace karbex
