// The pollutant sheets: their constants, worked examples, orders, left-out cells and failures.
#include "calc/sheet.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "calc_fixture.h"
#include "worksheet/summary_rows.h"

namespace karbex::test {
namespace {

using enum FuelKind;
using enum VehicleGroup;

std::vector<std::string> Split(const std::string& s) {
  std::istringstream in(s);
  std::vector<std::string> words;
  for (std::string w; in >> w;) words.push_back(w);
  return words;
}

// A block as the page shows it: five rows of five texts; "-" for a cell left out, which keeps
// its start text.
struct Block {
  std::array<const char*, kGroups> rows;
};

struct ConstantsRow {
  const char* name;
  Pollutant pollutant;
  TransportKind transport;
  Block techFactor;
  Block specific;
};

constexpr Block kNone{{"- - - - -", "- - - - -", "- - - - -", "- - - - -", "- - - - -"}};

const ConstantsRow kConstants[] = {
    {"CoCity",
     Pollutant::CO,
     TransportKind::City,
     {{"1,7 1,7 1,5 1,7 1,7", "1,7 1,7 1,5 1,7 1,7", "1,5 1,5 1,5 1,5 1,7", "1,5 1,5 1,5 1,5 1,7",
       "1,7 1,7 1,5 1,7 1,7"}},
     {{"225,7 225,7 40,4 225,7 91,1", "233 233 41,5 233 92", "225,7 225,7 40,4 225,7 91,1",
       "225,7 225,7 40,4 225,7 91,1", "225,7 225,7 40,4 225,7 91,1"}}},
    {"CoRural",
     Pollutant::CO,
     TransportKind::Rural,
     {{"1,7 1,7 1,5 1,7 1,7", "1,7 1,7 1,5 1,7 1,7", "1,5 1,5 1,5 1,5 1,7", "1,5 1,5 1,5 1,5 1,7",
       "1,7 1,7 1,5 1,7 1,7"}},
     {{"169,8 169,8 32 169,8 84,2", "177,92 177,92 33,2 177,92 85,2",
       "177,92 177,92 33,2 177,92 85,2", "177,92 177,92 33,2 177,92 85,2",
       "169,8 169,8 32 169,8 84,2"}}},
    {"CmHmCity",
     Pollutant::CmHm,
     TransportKind::City,
     {{"1,8 1,8 1,4 1,8 1,8", "1,8 1,8 1,4 1,8 1,8", "1,5 1,5 1,4 1,5 1,8", "1,5 1,5 1,4 1,5 1,8",
       "1,8 1,8 1,4 1,8 1,8"}},
     {{"54,8 54,8 6,8 54,8 29,13", "56,9 56,9 6,93 56,9 30,8", "32,3 32,3 6,8 32,3 29,13",
       "32,3 32,3 6,8 32,3 29,13", "54,8 54,8 6,8 54,8 29,13"}}},
    {"CmHmRural",
     Pollutant::CmHm,
     TransportKind::Rural,
     {{"1,8 1,8 1,4 1,8 1,8", "1,8 1,8 1,4 1,8 1,8", "1,5 1,5 1,4 1,5 1,8", "1,5 1,5 1,4 1,5 1,8",
       "1,8 1,8 1,4 1,8 1,8"}},
     {{"39,2 39,2 5,65 39,2 16,29", "41,45 41,45 5,81 41,45 18,15", "24,42 24,42 5,65 24,42 16,29",
       "24,42 24,42 5,65 24,42 16,29", "39,2 39,2 5,65 39,2 16,29"}}},
    {"NoxCity",
     Pollutant::NOx,
     TransportKind::City,
     {{"0,9 0,9 0,95 0,9 0,9", "0,9 0,9 0,95 0,9 0,9", "0,9 0,9 0,95 0,9 0,9",
       "0,9 0,9 0,95 0,9 0,9", "0,9 0,9 0,95 0,9 0,9"}},
     {{"17,46 17,46 30 17,46 24,07", "16,37 16,37 29,6 16,37 23,2", "17,46 17,46 30 17,46 24,07",
       "17,46 17,46 30 17,46 24,07", "17,46 17,46 30 17,46 24,07"}}},
    {"NoxRural",
     Pollutant::NOx,
     TransportKind::Rural,
     {{"0,9 0,9 0,95 0,9 0,9", "0,9 0,9 0,95 0,9 0,9", "0,9 0,9 0,95 0,9 0,9",
       "0,9 0,9 0,95 0,9 0,9", "0,9 0,9 0,95 0,9 0,9"}},
     {{"25,8 25,8 32,8 25,8 30,8", "24,6 24,6 32,38 24,6 29,86", "24,62 24,62 32,8 24,62 30,8",
       "24,62 24,62 32,8 24,62 30,8", "25,8 25,8 32,8 25,8 30,8"}}},
    {"SootRural",
     Pollutant::Soot,
     TransportKind::Rural,
     {{"- - 1,8 - -", "- - 1,8 - -", "- - 1,8 - -", "- - 1,8 - -", "- - 1,8 - -"}},
     {{"- - 3,85 - -", "- - 3,85 - -", "- - 3,85 - -", "- - 3,85 - -", "- - 3,85 - -"}}},
    {"So2Rural",
     Pollutant::SO2,
     TransportKind::Rural,
     kNone,
     {{"0,6 0,6 5 0,6 -", "0,6 0,6 5 0,6 -", "0,6 0,6 5 0,6 -", "0,6 0,6 5 0,6 -",
       "0,6 0,6 5 0,6 -"}}},
    {"PbRural",
     Pollutant::Pb,
     TransportKind::Rural,
     kNone,
     {{"0,0132 0,23 - - -", "0,0132 0,23 - - -", "0,0132 0,23 - - -", "0,0132 0,23 - - -",
       "0,0132 0,23 - - -"}}},
};

void ExpectBlock(const Worksheet& ws, const Block& block,
                 FieldId (*cell)(Pollutant, VehicleGroup, FuelKind), Pollutant p) {
  const Worksheet fresh;
  for (auto g : kAllGroups) {
    const auto texts = Split(block.rows[Index(g)]);
    ASSERT_EQ(texts.size(), kFuelKinds);
    for (auto fk : kAllFuelKinds) {
      const FieldId id = cell(p, g, fk);
      const std::string& expected = texts[Index(fk)];
      EXPECT_EQ(ws.Text(id), expected == "-" ? fresh.Text(id) : expected) << FieldName(id);
    }
  }
}

class SheetConstantsTest : public ::testing::TestWithParam<ConstantsRow> {};

// Text typed into a used constant cell is replaced by the table; cells left out keep theirs.
TEST_P(SheetConstantsTest, TablesAreWrittenInTheirShortestForm) {
  const ConstantsRow& row = GetParam();
  Worksheet ws;
  for (auto g : kAllGroups)
    for (auto fk : kAllFuelKinds) ws.SetText(field::GroupFuel(g, fk), "0");
  ws.SetText(field::AnnualDrivingHours, "1000,0");
  ws.SetTransport(row.transport);
  for (auto g : kAllGroups) {
    for (auto fk : kAllFuelKinds) {
      if (Split(row.techFactor.rows[Index(g)])[Index(fk)] != "-")
        ws.SetText(field::TechFactor(row.pollutant, g, fk), "typed");
      if (Split(row.specific.rows[Index(g)])[Index(fk)] != "-")
        ws.SetText(field::SpecificEmission(row.pollutant, g, fk), "typed");
    }
  }
  CalculateSheet(ws, row.pollutant);
  ExpectBlock(ws, row.techFactor, field::TechFactor, row.pollutant);
  ExpectBlock(ws, row.specific, field::SpecificEmission, row.pollutant);
}

INSTANTIATE_TEST_SUITE_P(Sheets, SheetConstantsTest, ::testing::ValuesIn(kConstants),
                         [](const auto& p) { return std::string(p.param.name); });

// The transport kinds that make no difference for the sheets without a second table.
TEST(SheetConstants, OneTableSheetsIgnoreTheTransportKind) {
  for (auto p : {Pollutant::Soot, Pollutant::SO2, Pollutant::Pb}) {
    SCOPED_TRACE(Identifier(p));
    Worksheet city;
    Worksheet rural;
    rural.SetTransport(TransportKind::Rural);
    for (Worksheet* ws : {&city, &rural}) {
      for (auto g : kAllGroups)
        for (auto fk : kAllFuelKinds) ws->SetText(field::GroupFuel(g, fk), "3");
      ws->SetText(field::AnnualDrivingHours, "500,0");
      CalculateSheet(*ws, p);
    }
    for (FieldId id = 0; id < field::kCount; ++id) {
      if (id == field::TransportKindChoice) continue;
      EXPECT_EQ(city.Text(id), rural.Text(id)) << FieldName(id);
    }
  }
}

struct ExampleRow {
  const char* name;
  Pollutant pollutant;
  TransportKind transport;
  const char* hours;
  std::vector<FieldText> fuel;       // GroupFuel cells; every other one is "0"
  std::vector<FieldText> emissions;  // every other used Emission cell must read "0"
  const char* tonnes;
  const char* grams;
};

const ExampleRow kExamples[] = {
    {"CoCity",
     Pollutant::CO,
     TransportKind::City,
     "833,3",
     {{"GroupFuel[Truck][PetrolUnleaded]", "10"}},
     {{"Emission[CO][Truck][PetrolUnleaded]", "3,837"}},
     "3,837",
     "1,279"},
    {"CoRural",
     Pollutant::CO,
     TransportKind::Rural,
     "833,3",
     {{"GroupFuel[Truck][PetrolUnleaded]", "10"}},
     {{"Emission[CO][Truck][PetrolUnleaded]", "2,887"}},
     "2,887",
     "0,962"},
    {"CoSmallCellCountsAsShown",
     Pollutant::CO,
     TransportKind::City,
     "1000,0",
     {{"GroupFuel[Bus][PetrolUnleaded]", "0,001"}, {"GroupFuel[Bus][PetrolLeaded]", "0,001"}},
     {{"Emission[CO][Bus][PetrolUnleaded]", "4,0E-4"},
      {"Emission[CO][Bus][PetrolLeaded]", "4,0E-4"}},
     "8,0E-4",
     "2,2E-4"},
    {"CoAllZero", Pollutant::CO, TransportKind::City, "833,3", {}, {}, "0", "0"},
    {"CoBusDieselCity",
     Pollutant::CO,
     TransportKind::City,
     "2000,0",
     {{"GroupFuel[Bus][Diesel]", "4,5"}, {"GroupFuel[SpecialNonCar][CompressedGas]", "2"}},
     {{"Emission[CO][Bus][Diesel]", "0,280"},
      {"Emission[CO][SpecialNonCar][CompressedGas]", "0,310"}},
     "0,590",
     "0,082"},
    {"CmHmCity",
     Pollutant::CmHm,
     TransportKind::City,
     "833,3",
     {{"GroupFuel[Truck][PetrolUnleaded]", "10"}},
     {{"Emission[CmHm][Truck][PetrolUnleaded]", "0,986"}},
     "0,986",
     "0,329"},
    {"CmHmRural",
     Pollutant::CmHm,
     TransportKind::Rural,
     "833,3",
     {{"GroupFuel[Truck][PetrolUnleaded]", "10"}},
     {{"Emission[CmHm][Truck][PetrolUnleaded]", "0,706"}},
     "0,706",
     "0,235"},
    {"CmHmBusDiesel",
     Pollutant::CmHm,
     TransportKind::City,
     "1000,0",
     {{"GroupFuel[Bus][Diesel]", "10"}},
     {{"Emission[CmHm][Bus][Diesel]", "0,097"}},
     "0,097",
     "0,027"},
    {"CmHmSmallCell",
     Pollutant::CmHm,
     TransportKind::City,
     "1000,0",
     {{"GroupFuel[Bus][PetrolUnleaded]", "0,001"}},
     {{"Emission[CmHm][Bus][PetrolUnleaded]", "1,0E-4"}},
     "1,0E-4",
     "2,8E-5"},
    {"NoxCity",
     Pollutant::NOx,
     TransportKind::City,
     "1000,0",
     {{"GroupFuel[Truck][Diesel]", "2"}, {"GroupFuel[Bus][PetrolUnleaded]", "0,05"}},
     {{"Emission[NOx][Truck][Diesel]", "0,057"}, {"Emission[NOx][Bus][PetrolUnleaded]", "7,4E-4"}},
     "0,058",
     "0,016"},
    {"NoxRuralSpecialGroups",
     Pollutant::NOx,
     TransportKind::Rural,
     "1000,0",
     {{"GroupFuel[SpecialCar][PetrolUnleaded]", "10"},
      {"GroupFuel[SpecialNonCar][LiquefiedGas]", "10"}},
     {{"Emission[NOx][SpecialCar][PetrolUnleaded]", "0,222"},
      {"Emission[NOx][SpecialNonCar][LiquefiedGas]", "0,232"}},
     "0,454",
     "0,126"},
    {"Soot",
     Pollutant::Soot,
     TransportKind::City,
     "1000,0",
     {{"GroupFuel[Truck][Diesel]", "2"}, {"GroupFuel[Truck][PetrolUnleaded]", "50"}},
     {{"Emission[Soot][Truck][Diesel]", "0,014"}},
     "0,014",
     "0,004"},
    {"SootSmallCell",
     Pollutant::Soot,
     TransportKind::Rural,
     "1000,0",
     {{"GroupFuel[Car][Diesel]", "0,1"}, {"GroupFuel[Bus][Diesel]", "0,1"}},
     {{"Emission[Soot][Car][Diesel]", "6,9E-4"}, {"Emission[Soot][Bus][Diesel]", "6,9E-4"}},
     "0,001",
     "2,8E-4"},
    {"So2",
     Pollutant::SO2,
     TransportKind::City,
     "1000,0",
     {{"GroupFuel[Truck][Diesel]", "2"}, {"GroupFuel[Car][PetrolUnleaded]", "1"}},
     {{"Emission[SO2][Truck][Diesel]", "0,010"}, {"Emission[SO2][Car][PetrolUnleaded]", "6,0E-4"}},
     "0,011",
     "0,003"},
    {"So2SamePerTonneForPetrolAndLiquefiedGas",
     Pollutant::SO2,
     TransportKind::Rural,
     "1000,0",
     {{"GroupFuel[Bus][PetrolLeaded]", "1"},
      {"GroupFuel[Bus][LiquefiedGas]", "1"},
      {"GroupFuel[Bus][CompressedGas]", "1000"}},
     {{"Emission[SO2][Bus][PetrolLeaded]", "6,0E-4"},
      {"Emission[SO2][Bus][LiquefiedGas]", "6,0E-4"}},
     "0,001",
     "2,8E-4"},
    {"Pb",
     Pollutant::Pb,
     TransportKind::City,
     "1000,0",
     {{"GroupFuel[Car][PetrolLeaded]", "10"}, {"GroupFuel[Car][PetrolUnleaded]", "10"}},
     {{"Emission[Pb][Car][PetrolLeaded]", "0,002"},
      {"Emission[Pb][Car][PetrolUnleaded]", "1,3E-4"}},
     "0,002",
     "5,6E-4"},
    {"PbDieselAndGasOnly",
     Pollutant::Pb,
     TransportKind::City,
     "1000,0",
     {{"GroupFuel[Car][Diesel]", "10"}, {"GroupFuel[Car][LiquefiedGas]", "10"}},
     {},
     "0",
     "0"},
};

bool Used(Pollutant p, FuelKind fk) {
  switch (p) {
    case Pollutant::Soot:
      return fk == Diesel;
    case Pollutant::SO2:
      return fk != CompressedGas;
    case Pollutant::Pb:
      return fk == PetrolUnleaded || fk == PetrolLeaded;
    default:
      return true;
  }
}

class SheetExampleTest : public ::testing::TestWithParam<ExampleRow> {};

TEST_P(SheetExampleTest, EmissionsTotalsAndSummaryRow) {
  const ExampleRow& row = GetParam();
  const Pollutant p = row.pollutant;
  Worksheet ws;
  for (auto g : kAllGroups)
    for (auto fk : kAllFuelKinds) ws.SetText(field::GroupFuel(g, fk), "0");
  SetAll(ws, row.fuel);
  ws.SetText(field::AnnualDrivingHours, row.hours);
  ws.SetTransport(row.transport);
  CalculateSheet(ws, p);

  const Worksheet fresh;
  for (auto g : kAllGroups) {
    for (auto fk : kAllFuelKinds) {
      const FieldId id = field::Emission(p, g, fk);
      std::string expected = Used(p, fk) ? "0" : fresh.Text(id);
      for (const auto& [name, text] : row.emissions)
        if (Id(name) == id) expected = text;
      EXPECT_EQ(ws.Text(id), expected) << FieldName(id);
    }
  }
  EXPECT_EQ(ws.Text(field::TotalTonnesPerYear(p)), row.tonnes);
  EXPECT_EQ(ws.Text(field::TotalGramsPerSecond(p)), row.grams);
  const std::size_t summary = SummaryRowOf(p);
  EXPECT_EQ(ws.Text(field::SummaryTonnesPerYear(summary)), row.tonnes);
  EXPECT_EQ(ws.Text(field::SummaryGramsPerSecond(summary)), row.grams);
}

INSTANTIATE_TEST_SUITE_P(Sheets, SheetExampleTest, ::testing::ValuesIn(kExamples),
                         [](const auto& p) { return std::string(p.param.name); });

TEST(SheetExample, PointSeparator) {
  Worksheet ws('.');
  for (auto g : kAllGroups)
    for (auto fk : kAllFuelKinds) ws.SetText(field::GroupFuel(g, fk), "0");
  SetAll(ws, {{"GroupFuel[Truck][PetrolUnleaded]", "10"}, {"AnnualDrivingHours", "833.3"}});
  CalculateSheet(ws, Pollutant::CO);
  ExpectTexts(ws, {{"TechFactor[CO][Truck][PetrolUnleaded]", "1.7"},
                   {"SpecificEmission[CO][Truck][PetrolUnleaded]", "225.7"},
                   {"Emission[CO][Truck][PetrolUnleaded]", "3.837"},
                   {"TotalTonnesPerYear[CO]", "3.837"},
                   {"TotalGramsPerSecond[CO]", "1.279"},
                   {"PollutantSummary[337].GramsPerSecond", "1.279"}});
}

// A cell order as row and column of the page's matrix: "21" is the Bus row (rows Truck, Bus,
// Car, SpecialCar, SpecialNonCar) in the PetrolLeaded column (columns PetrolUnleaded,
// PetrolLeaded, Diesel, LiquefiedGas, CompressedGas).
std::vector<SheetCell> Cells(const char* order) {
  std::vector<SheetCell> cells;
  for (const std::string& rc : Split(order)) {
    cells.push_back({kAllGroups.at(static_cast<std::size_t>(rc.at(0) - '1')),
                     kAllFuelKinds.at(static_cast<std::size_t>(rc.at(1) - '1'))});
  }
  return cells;
}

struct OrderRow {
  const char* name;
  Pollutant pollutant;
  bool hasTechFactor;
  const char* written;   // constants
  const char* computed;  // emissions
  const char* summed;
  bool gramsFirst;  // the order of the two summary copies
};

// Constants and totals go row by row, the emissions column by column; the hydrocarbons add
// each row's unleaded petrol last, lead visits its leaded column first.
const OrderRow kOrders[] = {
    {"Co", Pollutant::CO, true,
     "11 12 13 14 15 21 22 23 24 25 31 32 33 34 35 41 42 43 44 45 51 52 53 54 55",
     "11 21 31 41 51 12 22 32 42 52 13 23 33 43 53 14 24 34 44 54 15 25 35 45 55",
     "11 12 13 14 15 21 22 23 24 25 31 32 33 34 35 41 42 43 44 45 51 52 53 54 55", true},
    {"CmHm", Pollutant::CmHm, true,
     "11 12 13 14 15 21 22 23 24 25 31 32 33 34 35 41 42 43 44 45 51 52 53 54 55",
     "11 21 31 41 51 12 22 32 42 52 13 23 33 43 53 14 24 34 44 54 15 25 35 45 55",
     "12 13 14 15 11 22 23 24 25 21 32 33 34 35 31 42 43 44 45 41 52 53 54 55 51", false},
    {"Nox", Pollutant::NOx, true,
     "11 12 13 14 15 21 22 23 24 25 31 32 33 34 35 41 42 43 44 45 51 52 53 54 55",
     "11 21 31 41 51 12 22 32 42 52 13 23 33 43 53 14 24 34 44 54 15 25 35 45 55",
     "11 12 13 14 15 21 22 23 24 25 31 32 33 34 35 41 42 43 44 45 51 52 53 54 55", false},
    {"Soot", Pollutant::Soot, true, "13 23 33 43 53", "13 23 33 43 53", "13 23 33 43 53", false},
    {"So2", Pollutant::SO2, false, "11 12 13 14 21 22 23 24 31 32 33 34 41 42 43 44 51 52 53 54",
     "11 21 31 41 51 12 22 32 42 52 13 23 33 43 53 14 24 34 44 54",
     "11 12 13 14 21 22 23 24 31 32 33 34 41 42 43 44 51 52 53 54", false},
    {"Pb", Pollutant::Pb, false, "12 22 32 42 52 11 21 31 41 51", "12 22 32 42 52 11 21 31 41 51",
     "12 22 32 42 52 11 21 31 41 51", false},
};

// Every GroupFuel "1" and a driving time, so that every cell the sheet writes changes.
void FillFuel(Worksheet& ws) {
  for (auto g : kAllGroups)
    for (auto fk : kAllFuelKinds) ws.SetText(field::GroupFuel(g, fk), "1");
  ws.SetText(field::AnnualDrivingHours, "1000,0");
}

class SheetOrderTest : public ::testing::TestWithParam<OrderRow> {};

TEST_P(SheetOrderTest, WritesConstantsThenEmissionsThenTotalsThenSummary) {
  const OrderRow& row = GetParam();
  const Pollutant p = row.pollutant;
  Worksheet ws;
  FillFuel(ws);
  WriteLog log(ws);
  CalculateSheet(ws, p);

  std::vector<std::string> expected;
  auto add = [&](FieldId id) { expected.push_back(FieldName(id)); };
  if (row.hasTechFactor)
    for (SheetCell c : Cells(row.written)) add(field::TechFactor(p, c.group, c.fuel));
  for (SheetCell c : Cells(row.written)) add(field::SpecificEmission(p, c.group, c.fuel));
  for (SheetCell c : Cells(row.computed)) add(field::Emission(p, c.group, c.fuel));
  add(field::TotalTonnesPerYear(p));
  add(field::TotalGramsPerSecond(p));
  const std::size_t summary = SummaryRowOf(p);
  if (row.gramsFirst) add(field::SummaryGramsPerSecond(summary));
  add(field::SummaryTonnesPerYear(summary));
  if (!row.gramsFirst) add(field::SummaryGramsPerSecond(summary));
  EXPECT_EQ(log.Names(), expected);
}

TEST_P(SheetOrderTest, TotalAddsTheDisplayedCellsInTheSheetsOrder) {
  const OrderRow& row = GetParam();
  const Pollutant p = row.pollutant;
  Worksheet ws;
  FillFuel(ws);
  std::vector<FieldId> cells;
  for (auto g : kAllGroups)
    for (auto fk : kAllFuelKinds) cells.push_back(field::Emission(p, g, fk));
  const SheetCell last = Cells(row.computed).back();
  const auto order = ReadOrder(
      ws, [&] { CalculateSheet(ws, p); }, field::Emission(p, last.group, last.fuel), cells);
  std::vector<std::string> expected;
  for (SheetCell c : Cells(row.summed))
    expected.push_back(FieldName(field::Emission(p, c.group, c.fuel)));
  EXPECT_EQ(order, expected);
}

INSTANTIATE_TEST_SUITE_P(Sheets, SheetOrderTest, ::testing::ValuesIn(kOrders),
                         [](const auto& p) { return std::string(p.param.name); });

// Cells a sheet leaves out are neither read nor written: unreadable fuel there does no harm,
// and text typed into them (a factor of 2 included) changes no result.
TEST(SheetCellsLeftOut, NeverReadNorWritten) {
  struct Row {
    Pollutant pollutant;
    std::array<const char*, kFuelKinds> emission;  // of GroupFuel 1 per fuel kind; "-" unused
  };
  const Row rows[] = {
      {Pollutant::Soot, {"-", "-", "0,007", "-", "-"}},
      {Pollutant::SO2, {"6,0E-4", "6,0E-4", "0,005", "6,0E-4", "-"}},
      {Pollutant::Pb, {"1,3E-5", "2,3E-4", "-", "-", "-"}},
  };
  for (const Row& row : rows) {
    const Pollutant p = row.pollutant;
    SCOPED_TRACE(Identifier(p));
    Worksheet ws;
    ws.SetText(field::AnnualDrivingHours, "1000,0");
    std::vector<FieldId> leftOut;
    for (auto g : kAllGroups) {
      for (auto fk : kAllFuelKinds) {
        const bool used = std::string(row.emission[Index(fk)]) != "-";
        ws.SetText(field::GroupFuel(g, fk), used ? "1" : "x");
        if (!used) {
          leftOut.push_back(field::SpecificEmission(p, g, fk));
          leftOut.push_back(field::Emission(p, g, fk));
        }
        if (!used || p != Pollutant::Soot) leftOut.push_back(field::TechFactor(p, g, fk));
      }
    }
    for (FieldId id : leftOut) ws.SetText(id, "2");
    CalculateSheet(ws, p);
    for (FieldId id : leftOut) EXPECT_EQ(ws.Text(id), "2") << FieldName(id);
    for (auto g : kAllGroups) {
      for (auto fk : kAllFuelKinds) {
        const std::string expected = row.emission[Index(fk)];
        if (expected != "-") {
          EXPECT_EQ(ws.Text(field::Emission(p, g, fk)), expected)
              << FieldName(field::Emission(p, g, fk));
        }
      }
    }
  }
}

// No driving time: the rate divides by zero. The emissions and the tonnes are written, the
// rate and the summary row keep their texts.
TEST(SheetFailure, ZeroDrivingTimeStopsAtTheRate) {
  struct Row {
    const char* name;
    const char* fuel;
    const char* tonnes;
    const char* error;
  };
  for (const Row& row : {Row{"WithEmission", "10", "3,837", "Floating point division by zero"},
                         Row{"NoEmission", "0", "0", "Invalid floating point operation"}}) {
    SCOPED_TRACE(row.name);
    Worksheet ws;
    for (auto g : kAllGroups)
      for (auto fk : kAllFuelKinds) ws.SetText(field::GroupFuel(g, fk), "0");
    SetAll(ws, {{"GroupFuel[Truck][PetrolUnleaded]", row.fuel},
                {"AnnualDrivingHours", "0,0"},
                {"TotalTonnesPerYear[CO]", "old"},
                {"TotalGramsPerSecond[CO]", "old"},
                {"PollutantSummary[337].GramsPerSecond", "old"},
                {"PollutantSummary[337].TonnesPerYear", "old"}});
    EXPECT_EQ(ErrorOf([&] { CalculateSheet(ws, Pollutant::CO); }), row.error);
    ExpectTexts(ws, {{"Emission[CO][SpecialNonCar][CompressedGas]", "0"},
                     {"TotalTonnesPerYear[CO]", row.tonnes},
                     {"TotalGramsPerSecond[CO]", "old"},
                     {"PollutantSummary[337].GramsPerSecond", "old"},
                     {"PollutantSummary[337].TonnesPerYear", "old"}});
  }
}

// Fuel that was never computed stops the sheet at that cell; the constants are already
// written, the emissions from that cell on keep their old texts.
TEST(SheetFailure, UnreadableFuelStopsAtItsCell) {
  Worksheet ws;
  FillFuel(ws);
  for (auto g : kAllGroups)
    for (auto fk : kAllFuelKinds) ws.SetText(field::Emission(Pollutant::CO, g, fk), "old");
  ws.SetText(field::GroupFuel(Car, PetrolUnleaded), "");
  EXPECT_EQ(ErrorOf([&] { CalculateSheet(ws, Pollutant::CO); }), NotANumber(""));
  ExpectTexts(ws, {{"TechFactor[CO][SpecialNonCar][CompressedGas]", "1,7"},
                   {"SpecificEmission[CO][SpecialNonCar][CompressedGas]", "91,1"},
                   {"Emission[CO][Truck][PetrolUnleaded]", "0,384"},
                   {"Emission[CO][Bus][PetrolUnleaded]", "0,396"},
                   {"Emission[CO][Car][PetrolUnleaded]", "old"},
                   {"Emission[CO][Truck][PetrolLeaded]", "old"},
                   {"TotalTonnesPerYear[CO]", "0"}});
}

TEST(SheetFailure, UnreadableDrivingTimeAfterTheTonnes) {
  Worksheet ws;
  FillFuel(ws);
  ws.SetText(field::AnnualDrivingHours, "1000.0");
  ws.SetText(field::TotalGramsPerSecond(Pollutant::NOx), "old");
  EXPECT_EQ(ErrorOf([&] { CalculateSheet(ws, Pollutant::NOx); }), NotANumber("1000.0"));
  EXPECT_NE(ws.Text(field::TotalTonnesPerYear(Pollutant::NOx)), "0");
  EXPECT_EQ(ws.Text(field::TotalGramsPerSecond(Pollutant::NOx)), "old");
}

}  // namespace
}  // namespace karbex::test
