// The rows, the rates, the payment and the CSV of the enterprise's paperwork.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "base/text_width.h"
#include "paperwork/emissions.h"
#include "paperwork/fee_table.h"
#include "paperwork/inventory_csv.h"
#include "paperwork/inventory_workbook.h"
#include "paperwork/payment.h"
#include "paperwork/rates.h"
#include "paperwork_fixture.h"
#include "tests/support/error_of.h"
#include "tests/support/private_folder.h"
#include "tests/support/summary_row_of_code.h"

namespace karbex {
namespace {

using test::Enterprise;
using test::RunDepot;

TEST(OfficialCode, PadsToFourDigits) {
  EXPECT_EQ(OfficialCode("301"), "0301");
  EXPECT_EQ(OfficialCode("2754"), "2754");
}

TEST(TypedOverRows, EachTypedResultMarksTheRowsItFeeds) {
  const DepotInput base = LoadDepotInput(KARBEX_EXAMPLES_DIR "/depot.json");
  struct Case {
    FieldId typed;
    std::vector<std::string_view> marked;
  } cases[] = {
      {field::Emission(Pollutant::CO, VehicleGroup::Truck, FuelKind::PetrolUnleaded), {"337"}},
      {field::TechFactor(Pollutant::NOx, VehicleGroup::Bus, FuelKind::Diesel), {"301"}},
      {field::HmFactor(HeavyMetal::Cu), {"146"}},
      {field::HmFuelTonnes, {"133", "146", "163", "203", "207", "329"}},
  };
  for (const Case& c : cases) {
    DepotInput input = base;
    input.texts[c.typed] = "0,5";
    const SourceEmissions e = RunDepot(input);
    for (std::size_t r = 0; r < kSummaryRows; ++r) {
      const bool expected =
          std::find(c.marked.begin(), c.marked.end(), kSummary[r].code) != c.marked.end();
      EXPECT_EQ(e.rows[r].typedOver, expected) << FieldName(c.typed) << " row " << kSummary[r].code;
    }
  }
  // Group fuel feeds every sheet and the metals: all rows.
  DepotInput fuel = base;
  fuel.texts[field::GroupFuel(VehicleGroup::Truck, FuelKind::Diesel)] = "3";
  for (const EmissionRow& row : RunDepot(fuel).rows) EXPECT_TRUE(row.typedOver);
  for (const EmissionRow& row : RunDepot(base).rows) EXPECT_FALSE(row.typedOver);
}

TEST(Rates, AFileOfTheProgramsFormGivesEachCodesRate) {
  const RateTable t = ParseRates(R"({"Format": "karbex-rates", "Year": 2026,
      "Regulation": "распоряжение", "Notes": "что угодно",
      "Rates": {"0301": "219", "0337": 1.6, "0330": "45,4", "9999": "1"}})");
  EXPECT_EQ(t.year, 2026);
  EXPECT_EQ(t.regulation, "распоряжение");
  EXPECT_EQ(*t.RateOf("0301"), 219);
  EXPECT_EQ(*t.RateOf("0330"), ParseNumber("45.4", '.'));
  EXPECT_NEAR(static_cast<double>(*t.RateOf("0337")), 1.6, 1e-15);
  EXPECT_FALSE(t.RateOf("9999")) << "a code the program does not compute is not kept";
  EXPECT_FALSE(t.RateOf("2754"));
  // The window's summary writes "301": the same code.
  EXPECT_EQ(*ParseRates(R"({"Format": "karbex-rates", "Year": 2026, "Regulation": "r",
      "Rates": {"301": "219"}})")
                 .RateOf("0301"),
            219);
}

TEST(Rates, ABadFileIsRefusedSayingWhy) {
  const struct {
    const char* text;
    const char* cause;
  } cases[] = {
      {"{", "не JSON"},
      {"[]", "ожидался объект"},
      {R"({"Format": "x", "Year": 2026, "Regulation": "r", "Rates": {}})", "«Format»"},
      {R"({"Format": "karbex-rates", "Regulation": "r", "Rates": {}})", "нет ключа «Year»"},
      {R"({"Format": "karbex-rates", "Year": 26, "Regulation": "r", "Rates": {}})", "«Year»"},
      {R"({"Format": "karbex-rates", "Year": 2026, "Rates": {}})", "«Regulation»"},
      {R"({"Format": "karbex-rates", "Year": 2026, "Regulation": "r"})", "нет ключа «Rates»"},
      {R"({"Format": "karbex-rates", "Year": 2026, "Regulation": "r", "Rates": {"0301": "x"}})",
       "«0301» не число"},
      {R"({"Format": "karbex-rates", "Year": 2026, "Regulation": "r", "Rates": {"0301": -1}})",
       "вне допустимых"},
      {R"({"Format": "karbex-rates", "Year": 2026, "Regulation": "r", "Rates": {}, "X": 1})",
       "неизвестный ключ «X»"},
      // One code twice would leave the payment to whichever came last.
      {R"({"Format": "karbex-rates", "Year": 2026, "Regulation": "r",
           "Rates": {"0301": "219", "0301": "300"}})",
       "код «0301» указан дважды"},
      {R"({"Format": "karbex-rates", "Year": 2026, "Regulation": "r",
           "Rates": {"301": "219", "0301": "300"}})",
       "код «0301» указан дважды"},
      {R"({"Format": "karbex-rates", "Year": 2026, "Regulation": "r", "Rates": {"0301": 1e400}})",
       "число у ключа «0301» вне допустимых пределов"},
      {R"({"Format": "karbex-rates", "Year": 2026, "Regulation": "r\u001b[2J", "Rates": {}})",
       "«Regulation» содержит управляющий знак U+001B (знак 2)"},
  };
  for (const auto& c : cases) {
    const std::string error = test::ErrorOf<RatesError>([&] { ParseRates(c.text); });
    EXPECT_NE(error.find(c.cause), std::string::npos) << c.text << ": " << error;
  }
  EXPECT_NE(test::ErrorOf<RatesError>([] {
              LoadRates("/nonexistent/rates.json");
            }).find("/nonexistent/rates.json"),
            std::string::npos);
  // A NUL and anything after the object are no rates file.
  const std::string valid =
      R"({"Format": "karbex-rates", "Year": 2026, "Regulation": "r", "Rates": {}})";
  EXPECT_NE(test::ErrorOf<RatesError>([&] {
              ParseRates(valid + std::string("\0junk", 5));
            }).find("это не JSON: нулевой байт (позиция 73)"),
            std::string::npos);
  EXPECT_NE(test::ErrorOf<RatesError>([&] { ParseRates(valid + "junk"); }).find("это не JSON"),
            std::string::npos);
  // Only a regular file is read: a device never ends, a FIFO without a writer never begins.
  const std::string fifo = test::ProcessFolder().Str("rates.fifo");
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  for (const std::string& path : {std::string("/dev/zero"), fifo}) {
    EXPECT_NE(test::ErrorOf<RatesError>([&] {
                LoadRates(path);
              }).find("файл ставок «" + path + "»: это не обычный файл"),
              std::string::npos);
  }
}

TEST(Rates, EveryShippedFileIsValidAndNamesItsYear) {
  for (int year = 2025; year <= 2030; ++year) {
    const auto path = ShippedRates(year, {KARBEX_SOURCE_RATES});
    ASSERT_TRUE(path) << year;
    const RateTable t = LoadRates(*path);
    EXPECT_EQ(t.year, year);
    EXPECT_FALSE(t.regulation.empty());
  }
}

TEST(Payment, TonnesTimesRateTimesTheCategorysCoefficient) {
  RateTable rates;
  rates.rates["0301"] = 200;
  const struct {
    EmissionCategory category;
    bool protectedArea;
    Real coefficient;
  } cases[] = {
      {EmissionCategory::Permitted, false, 1}, {EmissionCategory::TemporarilyPermitted, false, 25},
      {EmissionCategory::Excess, false, 100},  {EmissionCategory::Permitted, true, 2},
      {EmissionCategory::Excess, true, 200},
  };
  for (const auto& c : cases) {
    const PaymentTerms terms{c.category, c.protectedArea};
    EXPECT_EQ(PaymentCoefficient(terms), c.coefficient);
    EXPECT_EQ(*PaymentFor(0.5L, "0301", rates, terms), 100 * c.coefficient);
    EXPECT_FALSE(PaymentFor(0.5L, "0337", rates, terms)) << "no rate, no payment";
  }
  EXPECT_EQ(CategoryNamed("temporary"), EmissionCategory::TemporarilyPermitted);
  EXPECT_FALSE(CategoryNamed("Permitted"));
}

TEST(InventoryCsvFlavours, TheSpreadsheetsQuotesEveryFieldThePlainOneNone) {
  const auto sources = Enterprise();
  std::string sheet, plain;
  InventoryCsv a([&](std::string_view s) { sheet += s; }, CsvFlavour::Spreadsheet);
  InventoryCsv b([&](std::string_view s) { plain += s; }, CsvFlavour::Plain);
  for (const auto& s : sources) {
    a.Add(s);
    b.Add(s);
  }
  a.Finish();
  b.Finish();
  EXPECT_EQ(
      sheet.rfind("\xEF\xBB\xBF\"Источник\";\"Код\";\"Наименование\";\"г/с\";\"т/год\"\r\n", 0),
      0u);
  EXPECT_NE(sheet.find("\r\n\"0002\";\"0301\";\"Азота двуокись\";\""), std::string::npos) << sheet;
  EXPECT_NE(sheet.find("\r\n\"Итого\";\"2754\";"), std::string::npos);
  EXPECT_EQ(plain.rfind("Источник;Код;Наименование;г/с;т/год\n", 0), 0u);
  EXPECT_EQ(plain.find('\r'), std::string::npos);
  EXPECT_EQ(plain.find('"'), std::string::npos);
  EXPECT_NE(plain.find("\n0002;0301;Азота двуокись;"), std::string::npos);
  // 3 sources of 12 rows, 12 totals and the header.
  EXPECT_EQ(std::count(plain.begin(), plain.end(), '\n'), 1 + 36 + 12);
}

// What a spreadsheet's import would run or split: quoted whole, and a formula's first character
// behind an apostrophe.
TEST(InventoryCsvFlavours, ASourceNumberNeverRunsOrSplitsACell) {
  const struct {
    std::string number, written;
  } cases[] = {
      {"=HYPERLINK(\"http://example.invalid\";\"open\")",
       "\"'=HYPERLINK(\"\"http://example.invalid\"\";\"\"open\"\")\""},
      {"+7", "\"'+7\""},
      {"-1", "\"'-1\""},
      {"@SUM(A1)", "\"'@SUM(A1)\""},
      {"\t6001", "\"'\t6001\""},
      {"\r6001", "\"'\r6001\""},
      {"6001;1", "\"6001;1\""},
      {"6001,1", "\"6001,1\""},
      {"60=01", "\"60=01\""},
  };
  SourceEmissions source = Enterprise()[0];
  for (const auto& c : cases) {
    source.sourceNumber = c.number;
    std::string csv;
    InventoryCsv table([&](std::string_view s) { csv += s; }, CsvFlavour::Spreadsheet);
    table.Add(source);
    table.Finish();
    EXPECT_NE(csv.find("\r\n" + c.written + ";\"0133\";"), std::string::npos) << c.number << csv;
  }
  EXPECT_EQ(NeutralisedText(""), "");
  EXPECT_EQ(NeutralisedText("0001"), "0001");
}

TEST(FeeTable, TheExampleEnterprisesNitrogenDioxideIn2026ByHand) {
  // 0,261 t of 0301 at 219 roubles a tonne: 57,16, from the sources' unrounded 28,251 + 21,024
  // + 7,884 (shown 28,25, 21,02, 7,88); with the other codes of the shipped 2026 rates the
  // enterprise pays 80,95, and 0329 has no rate.
  const PaymentSetup setup =
      ResolvePayment(2026, std::string(KARBEX_SOURCE_RATES "/rates-2026.json"), {}, 2026);
  std::string out;
  FeeTable table([&](std::string_view s) { out += s; }, setup);
  for (const auto& s : Enterprise()) table.Add(s);
  table.Finish();
  for (const char* line :
       {"\n0001     0301 Азота двуокись                     0,129      219,00        28,25\n",
        "0002     0301 Азота двуокись                     0,096      219,00        21,02\n",
        "\nИтого    0301 Азота двуокись                     0,261      219,00        57,16\n",
        "\nИтого    0337 Углерода окись                     1,521        3,30         5,02\n",
        "\n0001     0133 Кадмия окись (в пересчете на      5,3E-8   32 765,10         0,00\n"
        "              кадмий)\n",
        "\n0003     0329 Селена двуокись (в пересчете      8,9E-9       65,50         0,00\n",
        "\nВсего по предприятию: 80,95 руб.\n", "«Методические указания по проведению",
        "Киев, 2001.", "приказ Минприроды России от 31.07.2018 № 341"})
    EXPECT_NE(out.find(line), std::string::npos) << line << "\n" << out;
  EXPECT_NE(out.find("2409-р"), std::string::npos);
  // A terminal's 80 columns hold every line.
  std::size_t start = 0;
  for (std::size_t end; (end = out.find('\n', start)) != std::string::npos; start = end + 1) {
    const std::string line = out.substr(start, end - start);
    std::size_t chars = 0;
    for (const char c : line) chars += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    EXPECT_LE(chars, 80u) << line;
  }
}

TEST(FeeTable, TextsWrapInTheirColumnsAndRoublesAreGrouped) {
  EXPECT_EQ(WrappedText("Свинец и его неорганические соединения", 30),
            (std::vector<std::string>{"Свинец и его неорганические", "соединения"}));
  EXPECT_EQ(WrappedText("60016001600160016001", 8),
            (std::vector<std::string>{"60016001", "60016001", "6001"}));
  EXPECT_EQ(WrappedText("", 8), std::vector<std::string>{""});
  EXPECT_EQ(MoneyText(1234567.891L, ',', true), "1 234 567,89");
  EXPECT_EQ(MoneyText(123.4L, ',', true), "123,40");
  EXPECT_EQ(MoneyText(1234.5L, '.', false), "1234.50");
}

TEST(FeeTable, RatesAreTheGivenFilesOrTheShippedOnesOfTheYear) {
  const std::string other = test::ProcessFolder().Str("rates-other.json");
  std::ofstream(other)
      << R"({"Format": "karbex-rates", "Year": 2031, "Regulation": "r", "Rates": {}})";
  EXPECT_EQ(ResolvePayment(std::nullopt, other, {}, 2026).rates.year, 2031);
  EXPECT_NE(test::ErrorOf<RatesError>([&] {
              ResolvePayment(2026, other, {}, 2026);
            }).find("на 2031 год, а запрошен 2026"),
            std::string::npos);
  EXPECT_NE(test::ErrorOf<RatesError>([&] {
              ResolvePayment(1999, std::nullopt, {}, 2026);
            }).find("нет ставок платы на 1999 год"),
            std::string::npos);
}

// Keeps the rows of one sheet as the workbook sends them.
class SheetRecorder : public SheetWriter {
 public:
  explicit SheetRecorder(std::string_view sheet) : wanted_(sheet) {}
  int AddSheet(std::string_view name, const SheetLayout& layout) override {
    layouts.emplace_back(std::string(name), layout);
    if (name == wanted_) index_ = count_;
    return count_++;
  }
  void AddChart(int sheet, const BarChart& chart) override { charts.emplace_back(sheet, chart); }
  void AppendRow(int sheet, std::span<const WorkbookCell> cells) override {
    if (sheet == index_) rows.emplace_back(cells.begin(), cells.end());
  }
  void Finish() override {}
  std::vector<std::vector<WorkbookCell>> rows;
  std::vector<std::pair<std::string, SheetLayout>> layouts;
  std::vector<std::pair<int, BarChart>> charts;

 private:
  std::string wanted_;
  int index_ = -1, count_ = 0;
};

TEST(InventoryWorkbook, ASourceParameterIsANumberOnlyWhenASpreadsheetCanHoldIt) {
  SourceEmissions source = Enterprise()[2];
  struct Case {
    Detail detail;
    std::string typed;
    std::size_t column;
    std::optional<double> number;  // else the text as typed
  };
  const std::vector<Case> cases{{Detail::SourceHeight, "3,5", 4, 3.5},
                                {Detail::SourceX1, "1e400", 8, std::nullopt},
                                {Detail::SourceX2, "12 м", 10, std::nullopt}};
  for (const Case& c : cases) source.details.Set(c.detail, c.typed);
  SheetRecorder sheet("Источники");
  InventoryWorkbook book(sheet, {});
  book.Add(source);
  // Below the title rows and the headings with their numbers.
  const auto first = std::find_if(sheet.rows.begin(), sheet.rows.end(), [](const auto& row) {
    return !row.empty() && row[0].kind == WorkbookCell::Kind::Text && row[0].text == "1";
  });
  ASSERT_NE(first, sheet.rows.end());
  ASSERT_NE(first + 1, sheet.rows.end());
  for (const Case& c : cases) {
    const WorkbookCell& cell = (first + 1)->at(c.column);
    if (c.number) {
      ASSERT_EQ(cell.kind, WorkbookCell::Kind::Number) << c.typed;
      EXPECT_DOUBLE_EQ(static_cast<double>(cell.number), *c.number);
    } else {
      ASSERT_EQ(cell.kind, WorkbookCell::Kind::Text) << c.typed;
      EXPECT_EQ(cell.text, c.typed);
    }
  }
}

// Each sheet opens with its title rows and headings frozen above the rows that scroll, every
// heading wrapped; "Выбросы" carries a chart of each source's t/year.
TEST(InventoryWorkbook, SheetsKeepTheirHeadingsInViewAndEmissionsHaveAChart) {
  const auto sources = Enterprise();
  for (const char* name : {"Выбросы", "Источники выделения", "Источники", "Итоги по веществам",
                           "Передвижные источники", "2-ТП (воздух)", "Плата"}) {
    SCOPED_TRACE(name);
    SheetRecorder sheet(name);
    InventoryWorkbook book(sheet, {});
    for (const auto& s : sources) book.Add(s);
    book.Finish();
    ASSERT_EQ(sheet.layouts.size(), 7u);
    const auto layout = std::find_if(sheet.layouts.begin(), sheet.layouts.end(),
                                     [&](const auto& l) { return l.first == name; });
    ASSERT_NE(layout, sheet.layouts.end());
    const int frozen = layout->second.frozenRows;
    ASSERT_GT(frozen, 0);
    ASSERT_LE(static_cast<std::size_t>(frozen), sheet.rows.size());
    // The last frozen row is headings, the first that scrolls is not.
    const auto headings = [](const std::vector<WorkbookCell>& row) {
      return !row.empty() &&
             std::all_of(row.begin(), row.end(), [](const WorkbookCell& c) { return c.header; });
    };
    EXPECT_TRUE(headings(sheet.rows[static_cast<std::size_t>(frozen) - 1]));
    EXPECT_FALSE(headings(sheet.rows[static_cast<std::size_t>(frozen)]));
    for (std::size_t r = 0; r < static_cast<std::size_t>(frozen); ++r) {
      for (const WorkbookCell& c : sheet.rows[r]) {
        if (c.kind == WorkbookCell::Kind::Text && !c.header) continue;
        if (c.kind == WorkbookCell::Kind::Empty) continue;
        EXPECT_TRUE(c.header) << c.text;
      }
    }
    ASSERT_EQ(sheet.charts.size(), 1u);
    const BarChart& chart = sheet.charts[0].second;
    EXPECT_EQ(sheet.charts[0].first, 0) << "on «Выбросы»";
    ASSERT_EQ(chart.series.size(), sources.size());
    EXPECT_EQ(chart.series[1].name, "Источник 0002");
    EXPECT_EQ(chart.series[1].firstRow - chart.series[0].firstRow, static_cast<int>(kSummaryRows));
    EXPECT_LE(chart.minimum, 5e-9);
    EXPECT_GE(chart.maximum, 0.837);
  }
}

// Section 1 of 2-ТП (воздух): the form's lines and codes in its order; section 2 lists only the
// pollutants of lines 102 and 107 (the codes have no ЛОС and none of line 109).
TEST(InventoryWorkbook, TheAirFormIsInTheFormsLinesAndCodes) {
  SheetRecorder sheet("2-ТП (воздух)");
  InventoryWorkbook book(sheet, {});
  for (const auto& s : Enterprise()) book.Add(s);
  book.Finish();
  std::vector<std::string> lines, section2;
  bool second = false;
  for (const auto& row : sheet.rows) {
    if (!row.empty() && row[0].text.rfind("Раздел 2.", 0) == 0) second = true;
    if (row.size() < 3 || row[1].kind != WorkbookCell::Kind::Text || row[1].header) continue;
    (second ? section2 : lines).push_back(row[1].text + " " + row[2].text);
  }
  EXPECT_EQ(lines,
            (std::vector<std::string>{"101 0001", "102 0002", "103 0004", "104 0330", "105 0337",
                                      "106 0012", "107 0401", "108 0006", "109 0005"}));
  EXPECT_EQ(section2,
            (std::vector<std::string>{"102 0133", "102 0146", "102 0163", "102 0184", "102 0203",
                                      "102 0207", "102 0328", "102 0329", "107 2754"}));
}

// The rows of "Передвижные источники" below its frozen headings.
std::vector<std::vector<WorkbookCell>> BodyOf(const SheetRecorder& sheet) {
  const auto frozen = static_cast<std::size_t>(
      std::find_if(sheet.layouts.begin(), sheet.layouts.end(), [&](const auto& l) {
        return l.first == "Передвижные источники";
      })->second.frozenRows);
  return {sheet.rows.begin() + static_cast<std::ptrdiff_t>(frozen), sheet.rows.end()};
}

// Table 3.8: a block per kind of vehicle the depot holds, in the counts table's order, with the
// count, the fuel and its share of the driving time; a row per pollutant sheet whose t/year add
// up to the depot's; speed, the season's hours and g/s left to the user.
TEST(InventoryWorkbook, MobileSourcesAreTheKindsEachDepotHoldsWithTheirEmissions) {
  const SourceEmissions depot = Enterprise()[0];
  SheetRecorder sheet("Передвижные источники");
  InventoryWorkbook book(sheet, {});
  book.Add(depot);
  book.Finish();
  const auto body = BodyOf(sheet);
  std::vector<std::string> kinds;
  Real hours = 0;
  std::map<std::string, Real> tonnes;
  std::size_t r = 0;
  for (; r < body.size() && body[r].size() > 7; ++r) {
    const auto& row = body[r];
    if (row[1].kind == WorkbookCell::Kind::Text) {
      EXPECT_EQ(row[0].text, "0001");
      ASSERT_EQ(row[2].kind, WorkbookCell::Kind::Number);
      kinds.push_back(row[1].text + " / " + row[4].text + " / " + GeneralText(row[2].number, ','));
      hours += row[6].number;
    } else {
      EXPECT_EQ(row[0].kind, WorkbookCell::Kind::Empty) << "a kind is listed once";
    }
    for (const std::size_t c : {3u, 5u, 9u})
      EXPECT_EQ(row[c].kind, WorkbookCell::Kind::Empty) << "the user's column " << c + 1;
    tonnes[row[7].text] += row[10].number;
    EXPECT_EQ(row[11].text, "Киев, 2000");
  }
  EXPECT_EQ(kinds, (std::vector<std::string>{
                       "Грузовые автомобили / Бензин / 8",
                       "Грузовые автомобили / Дизельное топливо / 14",
                       "Пассажирские автобусы / Дизельное топливо / 6",
                       "Пассажирские легковые автомобили / Бензин / 5",
                       "Специальные автомобили легковые / Бензин / 2",
                   }));
  EXPECT_GT(depot.drivingHours, 0);
  EXPECT_NEAR(static_cast<double>(hours), static_cast<double>(depot.drivingHours), 1e-9);
  // Of the sheets' pollutants but lead, which the metals' page adds to for unleaded petrol.
  for (const char* code : {"301", "328", "330", "337", "2754"}) {
    const Real depotTonnes = depot.rows[*SummaryRowOfCode(code)].tonnesPerYear;
    EXPECT_GT(tonnes[OfficialCode(code)], 0) << code;
    EXPECT_NEAR(static_cast<double>(tonnes[OfficialCode(code)]), static_cast<double>(depotTonnes),
                static_cast<double>(depotTonnes) * 1e-3)
        << code;
  }
  EXPECT_NE(body.at(r).at(0).text.find("по числу машин"), std::string::npos) << "the notes";
}

// Table 3.1: one source of release a source, its vehicles driving, with the source's driving time
// and each pollutant's tonnes as they leave it.
TEST(InventoryWorkbook, EachSourceHasOneSourceOfReleaseWithItsTonnes) {
  const auto sources = Enterprise();
  SheetRecorder sheet("Источники выделения");
  InventoryWorkbook book(sheet, {});
  for (const auto& s : sources) book.Add(s);
  book.Finish();
  const auto first = std::find_if(sheet.rows.begin(), sheet.rows.end(), [](const auto& row) {
    return !row.empty() && row[0].text == "0001" && !row[0].header;
  });
  ASSERT_NE(first, sheet.rows.end());
  ASSERT_GE(sheet.rows.end() - first, static_cast<std::ptrdiff_t>(3 * kSummaryRows));
  for (std::size_t k = 0; k < sources.size(); ++k) {
    for (std::size_t r = 0; r < kSummaryRows; ++r) {
      const auto& row = *(first + static_cast<std::ptrdiff_t>(k * kSummaryRows + r));
      ASSERT_EQ(row.size(), 10u);
      if (r == 0) {
        EXPECT_EQ(row[0].text, sources[k].sourceNumber);
        EXPECT_EQ(row[1].text, sources[k].details.Text(Detail::DepotName));
        EXPECT_EQ(row[3].text, "Движение автотранспорта по территории предприятия");
        EXPECT_EQ(row[4].kind, WorkbookCell::Kind::Empty) << "hours a day: the user's";
        EXPECT_DOUBLE_EQ(static_cast<double>(row[5].number),
                         static_cast<double>(sources[k].drivingHours));
      } else {
        EXPECT_EQ(row[0].kind, WorkbookCell::Kind::Empty);
      }
      EXPECT_EQ(row[6].text, OfficialCode(kSummary[r].code));
      EXPECT_EQ(row[8].number, sources[k].rows[r].tonnesPerYear);
    }
  }
}

// Counts the rows of every sheet as the workbook sends them.
class RowCounter : public SheetWriter {
 public:
  int AddSheet(std::string_view name, const SheetLayout&) override {
    names.emplace_back(name);
    rows.push_back(0);
    return static_cast<int>(rows.size() - 1);
  }
  void AppendRow(int sheet, std::span<const WorkbookCell>) override {
    ++rows.at(static_cast<std::size_t>(sheet));
  }
  void Finish() override {}
  std::vector<std::uint64_t> rows;
  std::vector<std::string> names;
};

// The most rows a workbook can take is what it writes for depots holding every kind of
// vehicle, and no example writes more; the sheets that do not grow with the vehicles (the count
// a workbook is refused by before any depot runs) take exactly what was foretold.
TEST(InventoryWorkbook, ItsLongestSheetIsAsLongAsForetold) {
  SourceEmissions full = Enterprise()[0];
  full.vehicles.clear();
  for (const VehicleGroup g : kAllGroups) {
    for (const CountFuel cf : kAllCountFuels) {
      VehicleKind kind{g, cf, 1, 1};
      for (auto& t : kind.tonnes) t = 0.5L;
      full.vehicles.push_back(kind);
    }
  }
  for (const bool everyKind : {true, false}) {
    for (const std::size_t sources : {0u, 1u, 3u}) {
      RowCounter counter;
      InventoryWorkbook book(counter, {});
      for (std::size_t i = 0; i < sources; ++i)
        book.Add(everyKind ? full : Enterprise()[i % Enterprise().size()]);
      book.Finish();
      const auto longest = std::max_element(counter.rows.begin(), counter.rows.end());
      const auto foretold = InventoryWorkbook::LongestSheet(sources);
      if (everyKind || sources == 0) {
        EXPECT_EQ(*longest, foretold.rows) << sources;
        EXPECT_EQ(counter.names.at(static_cast<std::size_t>(longest - counter.rows.begin())),
                  foretold.sheet)
            << sources;
      } else {
        EXPECT_LT(*longest, foretold.rows) << sources;
      }
      // Whatever the sources hold, the fixed sheet is as long as foretold to the row.
      const auto fixed = InventoryWorkbook::LongestFixedSheet(sources);
      const auto named = std::find(counter.names.begin(), counter.names.end(), fixed.sheet);
      ASSERT_NE(named, counter.names.end()) << fixed.sheet;
      EXPECT_EQ(counter.rows.at(static_cast<std::size_t>(named - counter.names.begin())),
                fixed.rows)
          << sources;
    }
  }
}

// A row past what a sheet holds is refused, never cut, and leaves no file behind.
TEST(SheetWriters, RefuseARowPastTheLastOfASheet) {
  const test::PrivateFolder folder;
  for (const char* name : {"full.xlsx", "full.ods"}) {
    SCOPED_TRACE(name);
    const std::string path = folder.Str(name);
    {
      const auto writer =
          std::string(name).ends_with(".xlsx") ? XlsxWriter(path) : OdsWriter(path, ',');
      const int sheet = writer->AddSheet("Плата", {{10}, 0, 0});
      for (std::uint64_t r = 0; r < kSheetRows; ++r) writer->AppendRow(sheet, {});
      const std::string error = test::ErrorOf<WorkbookError>([&] { writer->AppendRow(sheet, {}); });
      EXPECT_EQ(error,
                "книга «" + path +
                    "»: на листе «Плата» больше строк, чем вмещает лист (1048576); ничего не "
                    "записано");
    }
    EXPECT_TRUE(std::filesystem::is_empty(folder.Path())) << "no file, no temporary";
  }
}

}  // namespace
}  // namespace karbex
