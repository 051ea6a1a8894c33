// The workbook as LibreOffice Calc reads it: each sheet converted headless to CSV, once as the
// cells show and once as their values, and compared cell by cell with the engine's values. The
// CSV for a spreadsheet goes through Calc's default import (comma, semicolon and tab).
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "paperwork/fee_table.h"
#include "paperwork/inventory_csv.h"
#include "paperwork/inventory_workbook.h"
#include "paperwork/sheet_writer.h"
#include "paperwork_fixture.h"
#include "tests/support/private_folder.h"
#include "tests/support/summary_row_of_code.h"

namespace karbex {
namespace {

namespace fs = std::filesystem;
using Table = std::vector<std::vector<std::string>>;

// RFC 4180 with ',' as Calc writes it.
Table ParseCsv(const std::string& text) {
  Table rows(1);
  std::string field;
  bool quoted = false, any = false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (quoted) {
      if (c == '"' && i + 1 < text.size() && text[i + 1] == '"') {
        field += '"';
        ++i;
      } else if (c == '"') {
        quoted = false;
      } else {
        field += c;
      }
    } else if (c == '"') {
      quoted = true;
    } else if (c == ',') {
      rows.back().push_back(field);
      field.clear();
    } else if (c == '\n' || c == '\r') {
      if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
      rows.back().push_back(field);
      field.clear();
      rows.emplace_back();
    } else {
      field += c;
    }
    any = true;
  }
  if (!field.empty()) rows.back().push_back(field);
  if (rows.back().empty()) rows.pop_back();
  (void)any;
  return rows;
}

std::string Read(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

class Calc {
 public:
  Calc() { fs::create_directories(dir_ / "profile"); }
  const fs::path& Dir() const { return dir_; }

  // Every sheet of `file` as Calc writes it to CSV: as shown, or the values.
  std::map<std::string, Table> Sheets(const fs::path& file, bool asShown,
                                      const std::string& importFilter = "") {
    const fs::path out = dir_ / (asShown ? "shown" : "values");
    fs::remove_all(out);
    fs::create_directories(out);
    const std::string filter =
        std::string("csv:Text - txt - csv (StarCalc):44,34,76,1,,1033,true,") + "true," +
        (asShown ? "true" : "false") + ",false,false,-1";
    std::string command = "timeout 180 " KARBEX_SOFFICE
                          " --headless --norestore "
                          "\"-env:UserInstallation=file://" +
                          (dir_ / "profile").string() + "\" ";
    if (!importFilter.empty()) command += "\"--infilter=" + importFilter + "\" ";
    command += "--convert-to '" + filter + "' --outdir \"" + out.string() + "\" \"" +
               file.string() + "\" >/dev/null 2>&1";
    EXPECT_EQ(std::system(command.c_str()), 0) << command;
    std::map<std::string, Table> sheets;
    const std::string stem = file.stem().string() + "-";
    for (const auto& entry : fs::directory_iterator(out)) {
      std::string name = entry.path().stem().string();
      if (name.rfind(stem, 0) == 0) name = name.substr(stem.size());
      sheets[name] = ParseCsv(Read(entry.path()));
    }
    return sheets;
  }

 private:
  test::PrivateFolder scratch_;
  const fs::path dir_ = scratch_.Path();
};

std::string Cell(const Table& t, std::size_t r, std::size_t c) {
  if (r >= t.size() || c >= t[r].size()) return "";
  return t[r][c];
}

// A value as Calc wrote it, beside the engine's.
void ExpectValue(const Table& values, const Table& shown, std::size_t r, std::size_t c, Real x,
                 const std::string& text) {
  const std::string v = Cell(values, r, c);
  ASSERT_FALSE(v.empty()) << "row " << r << " column " << c;
  const double got = std::strtod(v.c_str(), nullptr);
  EXPECT_NEAR(got, static_cast<double>(x), std::abs(static_cast<double>(x)) * 1e-12 + 1e-300)
      << "row " << r << " column " << c << ": " << v;
  std::string expected = text;
  for (char& ch : expected)
    if (ch == ',') ch = '.';  // the instance's own locale shows a point
  EXPECT_EQ(Cell(shown, r, c), expected) << "row " << r << " column " << c;
}

struct Workbook {
  std::vector<SourceEmissions> sources;
  PaymentSetup payment;
};

Workbook Example() {
  Workbook w;
  w.sources = test::Enterprise();
  const std::pair<Detail, const char*> details[] = {{Detail::SourceType, "неорганизованный"},
                                                    {Detail::SourceName, "Открытая стоянка"},
                                                    {Detail::SourceCount, "1"},
                                                    {Detail::SourceHeight, "5"},
                                                    {Detail::SourceX1, "10"},
                                                    {Detail::SourceY1, "20,5"},
                                                    {Detail::SourceX2, "30"},
                                                    {Detail::SourceY2, "40"},
                                                    {Detail::SourceWidth, "8"}};
  for (const auto& [d, text] : details) w.sources[0].details.Set(d, text);
  w.sources[0].details.Set(Detail::EnterpriseName, "ООО «Тест»");
  w.sources[0].details.Set(Detail::EnterpriseInn, "7700000000");
  // A text a spreadsheet would run, were it written as a formula.
  w.sources[2].sourceNumber = "=HYPERLINK(\"http://example.invalid\";\"open\")";
  DepotInput typed = LoadDepotInput(KARBEX_EXAMPLES_DIR "/depot.json");
  typed.texts[field::Emission(Pollutant::CO, VehicleGroup::Truck, FuelKind::PetrolUnleaded)] =
      "0,5";
  w.sources.push_back(test::RunDepot(typed));
  w.payment.rates.year = 2026;
  w.payment.rates.regulation = "тестовые ставки";
  w.payment.rates.rates = {{"0301", 219}, {"0337", 1.6L}, {"0330", 45.4L}, {"0207", 1234567}};
  w.payment.terms = {EmissionCategory::TemporarilyPermitted, true};
  return w;
}

// The first row at or after `from` whose column `c` holds `text`.
std::size_t RowOf(const Table& t, std::size_t c, const std::string& text, std::size_t from = 0) {
  for (std::size_t r = from; r < t.size(); ++r)
    if (Cell(t, r, c) == text) return r;
  ADD_FAILURE() << "no row with " << text;
  return t.size();
}

void CheckWorkbook(const fs::path& file, Calc& calc, const Workbook& w) {
  auto values = calc.Sheets(file, false);
  auto shown = calc.Sheets(file, true);
  ASSERT_EQ(values.size(), 7u) << "seven sheets";
  const Real coefficient = PaymentCoefficient(w.payment.terms);
  EmissionTotals totals;
  PaymentTotals payments;
  for (const auto& s : w.sources) {
    totals.Add(s);
    payments.Add(s, w.payment);
  }
  for (const auto& [name, v] : values) {
    // Every sheet names the enterprise, the year and the methodologies.
    EXPECT_EQ(Cell(v, 1, 0), "Предприятие: ООО «Тест»; ИНН: 7700000000; год: 2026") << name;
    EXPECT_NE(Cell(v, 2, 0).find("Киев, 2001"), std::string::npos) << name;
    EXPECT_NE(Cell(v, 3, 0).find("№ 422"), std::string::npos) << name;
  }
  {
    const Table& v = values["Выбросы"];
    const Table& s = shown["Выбросы"];
    std::size_t r = RowOf(v, 0, "Источник");
    EXPECT_EQ(Cell(v, r, 3), "г/с");
    ++r;
    for (const auto& src : w.sources) {
      for (std::size_t k = 0; k < kSummaryRows; ++k, ++r) {
        EXPECT_EQ(Cell(v, r, 0), src.sourceNumber) << "a text, never a formula";
        EXPECT_EQ(Cell(v, r, 1), OfficialCode(kSummary[k].code));
        EXPECT_EQ(Cell(v, r, 2), kSummary[k].name);
        ExpectValue(v, s, r, 3, src.rows[k].gramsPerSecond, src.rows[k].gramsText);
        ExpectValue(v, s, r, 4, src.rows[k].tonnesPerYear, src.rows[k].tonnesText);
        EXPECT_EQ(Cell(v, r, 6), src.rows[k].typedOver ? "введено вручную" : "");
      }
    }
    ++r;  // the empty row before the totals, which Calc computes
    for (std::size_t k = 0; k < kSummaryRows; ++k, ++r) {
      EXPECT_EQ(Cell(v, r, 0), "Итого");
      ExpectValue(v, s, r, 3, totals.gramsPerSecond[k], ResultText(totals.gramsPerSecond[k], ','));
      ExpectValue(v, s, r, 4, totals.tonnesPerYear[k], ResultText(totals.tonnesPerYear[k], ','));
    }
  }
  {
    const Table& v = values["Источники"];
    const Table& s = shown["Источники"];
    const std::size_t h = RowOf(v, 0, "Номер ИЗАВ");
    EXPECT_EQ(Cell(v, h, 24), "Итого за год выброс ЗВ источником, т/год");
    EXPECT_EQ(Cell(v, h, 25), "Примечание");
    EXPECT_EQ(Cell(v, h + 1, 25), "26");
    const std::size_t r = h + 2;
    EXPECT_EQ(Cell(v, r, 1), "неорганизованный");
    EXPECT_EQ(Cell(v, r, 4), "5") << "the height is a number";
    for (const std::size_t c : {5u, 6u, 7u, 14u, 15u, 16u, 17u, 18u, 21u})
      EXPECT_EQ(Cell(v, r, c), "—") << "column " << c + 1 << ": no mouth, no gas-air mixture";
    EXPECT_EQ(Cell(v, r, 9), "20.5");
    EXPECT_EQ(Cell(v, r, 13), "1") << "one mode";
    EXPECT_EQ(Cell(v, r + 1, 1), "") << "the source is listed once";
    const std::size_t first = r + kSummaryRows;
    EXPECT_EQ(Cell(v, first, 0), "0002");
    EXPECT_EQ(Cell(v, first + 6, 19), "0301");
    // The mode's tonnes and the source's year of the substance, not of all substances.
    ExpectValue(v, s, first + 6, 23, w.sources[1].rows[6].tonnesPerYear,
                w.sources[1].rows[6].tonnesText);
    ExpectValue(v, s, first + 6, 24, w.sources[1].rows[6].tonnesPerYear,
                w.sources[1].rows[6].tonnesText);
  }
  {
    // Table 3.1: each source's one source of release with its driving time and tonnes.
    const Table& v = values["Источники выделения"];
    const Table& s = shown["Источники выделения"];
    const std::size_t h = RowOf(v, 0, "Номер ИЗАВ");
    EXPECT_EQ(Cell(v, h, 8), "Количество ЗВ, отходящих от источника выделения, т/год");
    EXPECT_EQ(Cell(v, h + 1, 9), "10");
    std::size_t r = h + 2;
    for (const auto& src : w.sources) {
      EXPECT_EQ(Cell(v, r, 0), src.sourceNumber) << "a text, never a formula";
      EXPECT_EQ(Cell(v, r, 1), src.details.Text(Detail::DepotName));
      EXPECT_EQ(Cell(v, r, 3), "Движение автотранспорта по территории предприятия");
      ExpectValue(v, s, r, 5, src.drivingHours, GeneralText(src.drivingHours, ','));
      for (std::size_t k = 0; k < kSummaryRows; ++k, ++r) {
        EXPECT_EQ(Cell(v, r, 6), OfficialCode(kSummary[k].code));
        ExpectValue(v, s, r, 8, src.rows[k].tonnesPerYear, src.rows[k].tonnesText);
      }
    }
  }
  {
    // Table 3.8: the kinds of vehicle of each source, a row a pollutant sheet.
    const Table& v = values["Передвижные источники"];
    const Table& s = shown["Передвижные источники"];
    const std::size_t h = RowOf(v, 0, "Номер ИЗАВ (площадка)");
    EXPECT_EQ(Cell(v, h, 3), "Скорость движения по территории, км/ч");
    EXPECT_EQ(Cell(v, h + 1, 12), "13");
    std::size_t r = h + 2;
    for (const auto& src : w.sources) {
      for (const VehicleKind& kind : src.vehicles) {
        EXPECT_EQ(Cell(v, r, 0), src.sourceNumber);
        EXPECT_EQ(Cell(v, r, 1), Caption(kind.group));
        EXPECT_EQ(Cell(v, r, 2), std::to_string(kind.count));
        EXPECT_EQ(Cell(v, r, 3), "") << "the speed is the user's";
        ExpectValue(v, s, r, 6, kind.hours, GeneralText(kind.hours, ','));
        for (std::size_t k = 0; k < kSummaryRows; ++k) {
          const auto* p = std::get_if<Pollutant>(&kSummary[k].source);
          if (p == nullptr || !kind.tonnes[Index(*p)]) continue;
          EXPECT_EQ(Cell(v, r, 7), OfficialCode(kSummary[k].code));
          ExpectValue(v, s, r, 10, *kind.tonnes[Index(*p)],
                      ResultText(*kind.tonnes[Index(*p)], ','));
          EXPECT_EQ(Cell(v, r, 9), "") << "g/s is the user's";
          ++r;
        }
      }
    }
    EXPECT_NE(Cell(v, r, 0).find("по числу машин"), std::string::npos) << "then the notes";
  }
  {
    const Table& v = values["Итоги по веществам"];
    const Table& s = shown["Итоги по веществам"];
    std::size_t r = RowOf(v, 0, "0133");
    Real all = 0;
    for (std::size_t k = 0; k < kSummaryRows; ++k, ++r) {
      const Real t = totals.tonnesPerYear[k];
      all += t;
      EXPECT_EQ(Cell(v, r, 5), "0") << "nothing caught";
      ExpectValue(v, s, r, 7, t, ResultText(t, ','));  // emitted = released - caught
    }
    EXPECT_EQ(Cell(v, r, 0), "Всего");
    ExpectValue(v, s, r, 7, all, ResultText(all, ','));
  }
  {
    const Table& v = values["2-ТП (воздух)"];
    const Table& s = shown["2-ТП (воздух)"];
    const auto tonnes = [](Real x) { return FormatNumber(x, {NumberForm::Fixed, 18, 3, ','}); };
    const std::size_t r101 = RowOf(v, 1, "101");
    EXPECT_LT(r101, RowOf(v, 0,
                          "Раздел 2. Выбросы отдельных загрязняющих веществ (строки 102, "
                          "107, 108 и 109 раздела 1), т"))
        << "section 1 first";
    Real all = 0, solid = 0;
    for (std::size_t k = 0; k < kSummaryRows; ++k) {
      all += totals.tonnesPerYear[k];
      if (AirFormLineOf(k) == 102) solid += totals.tonnesPerYear[k];
    }
    const Real hydrocarbons = totals.tonnesPerYear[*SummaryRowOfCode("2754")];
    const struct {
      const char* line;
      const char* code;
      Real t;
    } lines[] = {{"101", "0001", all},
                 {"102", "0002", solid},
                 {"103", "0004", all - solid},
                 {"104", "0330", totals.tonnesPerYear[*SummaryRowOfCode("330")]},
                 {"105", "0337", totals.tonnesPerYear[*SummaryRowOfCode("337")]},
                 {"106", "0012", totals.tonnesPerYear[*SummaryRowOfCode("301")]},
                 {"107", "0401", hydrocarbons},
                 {"108", "0006", 0},
                 {"109", "0005", 0}};
    for (std::size_t i = 0; i < std::size(lines); ++i) {
      const std::size_t r = r101 + i;
      EXPECT_EQ(Cell(v, r, 1), lines[i].line);
      EXPECT_EQ(Cell(v, r, 2), lines[i].code);
      ExpectValue(v, s, r, 3, lines[i].t, tonnes(lines[i].t));  // column 2
      ExpectValue(v, s, r, 8, lines[i].t, tonnes(lines[i].t));  // column 7 = 2 + 4 - 5
      for (std::size_t c = 4; c < 8; ++c) EXPECT_EQ(Cell(v, r, c), "0");
    }
    // Section 2: the pollutants of lines 102 and 107, with Calc's sum.
    const std::size_t first = RowOf(v, 2, "0133", r101 + 9);
    EXPECT_EQ(Cell(v, first + 8, 2), "2754");
    EXPECT_EQ(Cell(v, first + 8, 1), "107");
    EXPECT_EQ(Cell(v, first + 9, 0), "Итого по разделу 2");
    ExpectValue(v, s, first + 9, 3, solid + hydrocarbons, tonnes(solid + hydrocarbons));
    ExpectValue(v, s, first + 10, 3, solid + hydrocarbons, tonnes(solid + hydrocarbons));
    EXPECT_EQ(Cell(v, first + 10, 4), "сходится");
  }
  {
    const Table& v = values["Плата"];
    const Table& s = shown["Плата"];
    EXPECT_NE(Cell(v, 5, 2).find("коэффициент 50"), std::string::npos)
        << "25 within temporary permits, doubled when protected";
    std::size_t r = RowOf(v, 0, "Источник") + 1;
    const std::size_t no2 = *SummaryRowOfCode("301"), cd = *SummaryRowOfCode("133");
    // Roubles grouped by thousands, as the instance's locale writes them.
    const auto money = [](Real x) {
      std::string text = MoneyText(x, '.', true);
      for (char& c : text)
        if (c == ' ') c = ',';
      return text;
    };
    for (const auto& src : w.sources) {
      const Real fee = src.rows[no2].tonnesPerYear * 219 * coefficient;
      EXPECT_NEAR(std::strtod(Cell(v, r + no2, 6).c_str(), nullptr), static_cast<double>(fee),
                  1e-9);
      EXPECT_EQ(Cell(s, r + no2, 6), money(fee));
      EXPECT_EQ(Cell(v, r + cd, 4), "ставка не установлена");
      EXPECT_EQ(Cell(v, r + cd, 6), "");
      r += kSummaryRows;
    }
    ++r;
    const Real no2Total = totals.tonnesPerYear[no2] * 219 * coefficient;
    EXPECT_NEAR(std::strtod(Cell(v, r + no2, 6).c_str(), nullptr), static_cast<double>(no2Total),
                1e-9);
    r += kSummaryRows;
    EXPECT_EQ(Cell(v, r, 0), "Всего по предприятию");
    EXPECT_NEAR(std::strtod(Cell(v, r, 6).c_str(), nullptr), static_cast<double>(payments.Total()),
                1e-9);
    EXPECT_EQ(Cell(s, r, 6), money(payments.Total()));
  }
}

TEST(WorkbookInCalc, BothFormatsGiveTheEnginesValuesAndTexts) {
  Calc calc;
  const Workbook w = Example();
  for (const char* name : {"inventory.xlsx", "inventory.ods"}) {
    SCOPED_TRACE(name);
    const fs::path file = calc.Dir() / name;
    auto writer = std::string(name).ends_with(".xlsx") ? XlsxWriter(file.string())
                                                       : OdsWriter(file.string(), ',');
    InventoryWorkbook book(*writer, w.payment);
    for (const auto& s : w.sources) book.Add(s);
    book.Finish();
    ASSERT_TRUE(fs::exists(file));
    CheckWorkbook(file, calc, w);
  }
}

// Calc's import dialog as it first opens: comma, semicolon and tab, '"' around texts, UTF-8,
// quoted fields not taken as texts, special numbers not detected, formulas not evaluated; a
// Russian locale reads the decimal comma. Then as the README recommends it (semicolon only, the
// source and code columns of type Text), and with formulas evaluated as well.
TEST(WorkbookInCalc, TheCsvNeverRunsOrSplitsACellThroughTheImport) {
  Calc calc;
  auto sources = test::Enterprise();
  const std::string hostile = "=HYPERLINK(\"http://example.invalid\";\"open\")";
  sources[1].sourceNumber = hostile;
  sources[2].sourceNumber = "6001,1\t2";
  std::string csv;
  InventoryCsv writer([&](std::string_view s) { csv += s; }, CsvFlavour::Spreadsheet);
  for (const auto& s : sources) writer.Add(s);
  writer.Finish();
  const fs::path file = calc.Dir() / "inventory.csv";
  std::ofstream(file, std::ios::binary) << csv;
  const struct {
    const char* options;
    const char* filter;
    bool codesAsTexts;
  } imports[] = {
      {"the dialog's defaults", "CSV:44/59/9,34,76,1,,1049,false,false,false,false,false,-1,false",
       false},
      {"the README's", "CSV:59,34,76,1,1/2/2/2,1049,false,false,false,false,false,-1,false", true},
      {"the README's, formulas evaluated",
       "CSV:59,34,76,1,1/2/2/2,1049,false,false,false,false,false,-1,true", true},
      {"formulas evaluated", "CSV:44/59/9,34,76,1,,1049,false,false,false,false,false,-1,true",
       false},
  };
  for (const auto& import : imports) {
    SCOPED_TRACE(import.options);
    auto tables = calc.Sheets(file, false, import.filter);
    ASSERT_EQ(tables.size(), 1u);
    const Table& t = tables.begin()->second;
    ASSERT_EQ(t.size(), 1 + 3 * kSummaryRows + kSummaryRows);
    for (std::size_t r = 1; r < t.size(); ++r) {
      ASSERT_EQ(t[r].size(), 5u) << "row " << r << " split into more columns";
      const std::size_t k = (r - 1) % kSummaryRows;
      if (import.codesAsTexts) {
        EXPECT_EQ(t[r][1], OfficialCode(kSummary[k].code));
      }
      if (r > 3 * kSummaryRows) continue;
      const auto& src = sources[(r - 1) / kSummaryRows];
      const std::string shown = src.sourceNumber == hostile ? "'" + hostile : src.sourceNumber;
      // The defaults take "0001" for a number; any other text stays as written.
      if (import.codesAsTexts || src.sourceNumber != "0001") {
        EXPECT_EQ(t[r][0], shown);
      }
      EXPECT_NEAR(std::strtod(t[r][3].c_str(), nullptr),
                  static_cast<double>(ParseNumber(src.rows[k].gramsText, ',')), 1e-18)
          << t[r][3] << " for " << src.rows[k].gramsText;
    }
  }
}

}  // namespace
}  // namespace karbex
