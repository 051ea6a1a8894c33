#include "export/results_placeholders.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>

namespace karbex {
namespace {

std::string SourceName(const ResultsEntry& e) { return FieldName(e.field); }

std::size_t IndexOf(std::string_view placeholder) {
  const auto entries = ResultsPlaceholders();
  for (std::size_t i = 0; i < entries.size(); ++i)
    if (entries[i].placeholder == placeholder) return i;
  return entries.size();
}

TEST(ResultsPlaceholders, HasEveryPlaceholderOnceFromIstToH0007) {
  const auto entries = ResultsPlaceholders();
  ASSERT_EQ(entries.size(), 605u);
  EXPECT_EQ(entries.front().placeholder, "ist");
  EXPECT_EQ(entries.back().placeholder, "h0007");
  std::set<std::string_view> seen;
  for (const auto& e : entries) EXPECT_TRUE(seen.insert(e.placeholder).second) << e.placeholder;
}

// Each section opens with SourceNumber and runs to its last placeholder.
TEST(ResultsPlaceholders, SectionsOpenWithTheSourceNumberAndHaveTheirLengths) {
  struct Section {
    std::string_view first, last;
    std::size_t entries;
  };
  const Section sections[] = {
      {"ist", "d4", 24},    {"ist0", "d9", 6},    {"ist1", "h3", 31},    {"ist2", "p2", 27},
      {"ist3", "p3", 2},    {"ist4", "x7", 104},  {"ist5", "j02", 104},  {"ist6", "p06", 104},
      {"ist7", "g005", 44}, {"ist8", "u009", 69}, {"ist9", "s0004", 49}, {"is0", "f0001", 16},
      {"is1", "h0007", 25},
  };
  const auto entries = ResultsPlaceholders();
  std::size_t start = 0;
  std::set<std::size_t> openings;
  for (const auto& s : sections) {
    SCOPED_TRACE(std::string(s.first));
    ASSERT_EQ(IndexOf(s.first), start);
    EXPECT_EQ(IndexOf(s.last), start + s.entries - 1);
    openings.insert(start);
    start += s.entries;
  }
  EXPECT_EQ(start, entries.size());
  openings.insert(1);  // "st0"
  for (std::size_t i = 0; i < entries.size(); ++i) {
    const bool isSourceNumber = entries[i].field == field::SourceNumber;
    EXPECT_EQ(isSourceNumber, openings.count(i) == 1) << entries[i].placeholder;
  }
}

// Spot checks where the codes break their own pattern.
TEST(ResultsPlaceholders, IrregularCodesCarryTheirFields) {
  const std::map<std::string_view, std::string> expected = {
      {"a1", "VehicleCount[Truck][Petrol]"},
      {"d2", "VehicleCount[SpecialNonCar][CompressedGas]"},
      {"d7", "ReleaseFactor"},
      {"d8", "AnnualDrivingHoursPetrolDiesel"},
      {"g7", "FuelUnit[CompressedGas]"},
      {"p1", "GroupFuel[SpecialNonCar][CompressedGas]"},
      {"x6", "AnnualDrivingHours"},
      {"x7", "TotalGramsPerSecond[CO]"},
      {"a01", "SpecificEmission[CmHm][Truck][CompressedGas]"},
      {"w01", "SpecificEmission[NOx][Bus][CompressedGas]"},
      {"z0001", "GroupFuel[SpecialNonCar][PetrolUnleaded]"},
      {"a001", "TechFactor[Soot][Car][Diesel]"},
      {"k009", "SpecificEmission[SO2][Bus][PetrolUnleaded]"},
      {"r009", "Emission[SO2][Truck][PetrolUnleaded]"},
      {"p00009", "SpecificEmission[Pb][Truck][PetrolUnleaded]"},
      {"p009", "SpecificEmission[Pb][Truck][PetrolLeaded]"},
      {"a000007", "Emission[Pb][SpecialNonCar][PetrolUnleaded]"},
      {"s0005", "HmFuelTonnes"},
      {"d0001", "HmTonnesPerYear[Cr]"},
      {"f0001", "HmGramsPerSecond[Zn]"},
      {"f0002", "PollutantSummary[133].GramsPerSecond"},
      {"h0007", "PollutantSummary[2754].TonnesPerYear"},
  };
  const auto entries = ResultsPlaceholders();
  for (const auto& [placeholder, name] : expected) {
    SCOPED_TRACE(std::string(placeholder));
    const auto i = IndexOf(placeholder);
    ASSERT_LT(i, entries.size());
    EXPECT_EQ(entries[i].kind, SourceKind::Field);
    EXPECT_EQ(SourceName(entries[i]), name);
  }
  const auto p3 = IndexOf("p3");
  ASSERT_LT(p3, entries.size());
  EXPECT_EQ(entries[p3].kind, SourceKind::TransportCaption);
}

TEST(ResultsPlaceholders, SendsEachFieldAsOftenAsTheTemplatesShowIt) {
  std::map<std::string, int> uses;
  for (const auto& e : ResultsPlaceholders()) ++uses[SourceName(e)];
  EXPECT_EQ(uses["SourceNumber"], 14);
  EXPECT_EQ(uses["AnnualDrivingHours"], 7);
  for (auto g : kAllGroups)
    for (auto fk : kAllFuelKinds) EXPECT_EQ(uses[FieldName(field::GroupFuel(g, fk))], 7);

  // Fields the documents never show.
  std::vector<FieldId> absent = {field::WorkDayHours, field::TemplateChoice,
                                 field::ApplicationNumber};
  for (auto cf : kAllCountFuels) absent.push_back(field::CountByFuel(cf));
  for (auto m : kAllHeavyMetals) absent.push_back(field::HmFactor(m));
  for (auto g : kAllGroups)
    for (auto fk : kAllFuelKinds) {
      absent.push_back(field::TechFactor(Pollutant::SO2, g, fk));
      absent.push_back(field::TechFactor(Pollutant::Pb, g, fk));
      if (fk != FuelKind::Diesel) {
        absent.push_back(field::SpecificEmission(Pollutant::Soot, g, fk));
        absent.push_back(field::TechFactor(Pollutant::Soot, g, fk));
        absent.push_back(field::Emission(Pollutant::Soot, g, fk));
      }
      if (fk == FuelKind::CompressedGas) {
        absent.push_back(field::SpecificEmission(Pollutant::SO2, g, fk));
        absent.push_back(field::Emission(Pollutant::SO2, g, fk));
      }
      if (fk != FuelKind::PetrolUnleaded && fk != FuelKind::PetrolLeaded) {
        absent.push_back(field::SpecificEmission(Pollutant::Pb, g, fk));
        absent.push_back(field::Emission(Pollutant::Pb, g, fk));
      }
    }
  for (FieldId id : absent) EXPECT_EQ(uses.count(FieldName(id)), 0u) << FieldName(id);

  // Everything else of the Worksheet reaches the document.
  EXPECT_EQ(uses.size() + absent.size(), static_cast<std::size_t>(field::kCount));
}

}  // namespace
}  // namespace karbex
