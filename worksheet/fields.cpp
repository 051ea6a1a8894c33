#include "worksheet/fields.h"

#include <unordered_map>
#include <vector>

namespace karbex {

namespace {

std::string Sub(std::string_view a) { return "[" + std::string(a) + "]"; }

std::vector<std::string> BuildNames() {
  using namespace field;
  std::vector<std::string> n(kCount);
  for (auto g : kAllGroups)
    for (auto cf : kAllCountFuels)
      n[VehicleCount(g, cf)] = "VehicleCount" + Sub(Identifier(g)) + Sub(Identifier(cf));
  for (auto cf : kAllCountFuels) n[CountByFuel(cf)] = "CountByFuel" + Sub(Identifier(cf));
  n[CountPetrolDiesel] = "CountPetrolDiesel";
  n[CountTotal] = "CountTotal";
  n[DailyDrivingMinutes] = "DailyDrivingMinutes";
  n[WorkDaysPerYear] = "WorkDaysPerYear";
  n[WorkDayHours] = "WorkDayHours";
  n[ReleaseFactor] = "ReleaseFactor";
  n[AnnualDrivingHours] = "AnnualDrivingHours";
  n[AnnualDrivingHoursPetrolDiesel] = "AnnualDrivingHoursPetrolDiesel";
  n[TransportKindChoice] = "TransportKind";
  for (auto fk : kAllFuelKinds) {
    const auto s = Sub(Identifier(fk));
    n[FuelUnit(fk)] = "FuelUnit" + s;
    n[FuelQuantity(fk)] = "FuelQuantity" + s;
    n[FuelDensity(fk)] = "FuelDensity" + s;
    n[DepotSharePercent(fk)] = "DepotSharePercent" + s;
    n[DepotFuelTonnes(fk)] = "DepotFuelTonnes" + s;
    n[DepotFuelPerVehicle(fk)] = "DepotFuelPerVehicle" + s;
  }
  for (auto g : kAllGroups)
    for (auto fk : kAllFuelKinds)
      n[GroupFuel(g, fk)] = "GroupFuel" + Sub(Identifier(g)) + Sub(Identifier(fk));
  n[PetrolDieselFuelTotal] = "PetrolDieselFuelTotal";
  for (auto p : kAllPollutants) {
    const auto sp = Sub(Identifier(p));
    for (auto g : kAllGroups)
      for (auto fk : kAllFuelKinds) {
        const auto s = sp + Sub(Identifier(g)) + Sub(Identifier(fk));
        n[SpecificEmission(p, g, fk)] = "SpecificEmission" + s;
        n[TechFactor(p, g, fk)] = "TechFactor" + s;
        n[Emission(p, g, fk)] = "Emission" + s;
      }
    n[TotalTonnesPerYear(p)] = "TotalTonnesPerYear" + sp;
    n[TotalGramsPerSecond(p)] = "TotalGramsPerSecond" + sp;
  }
  n[HmFuelTonnes] = "HmFuelTonnes";
  n[HmVehicleCount] = "HmVehicleCount";
  n[HmHours] = "HmHours";
  for (auto m : kAllHeavyMetals) {
    const auto s = Sub(Identifier(m));
    n[HmFactor(m)] = "HmFactor" + s;
    n[HmTonnesPerYear(m)] = "HmTonnesPerYear" + s;
    n[HmGramsPerSecond(m)] = "HmGramsPerSecond" + s;
  }
  for (std::size_t r = 0; r < kSummaryRows; ++r) {
    const auto s = "PollutantSummary" + Sub(kSummary[r].code);
    n[SummaryGramsPerSecond(r)] = s + ".GramsPerSecond";
    n[SummaryTonnesPerYear(r)] = s + ".TonnesPerYear";
  }
  n[TemplateChoice] = "TemplateChoice";
  n[ApplicationNumber] = "ApplicationNumber";
  n[SourceNumber] = "SourceNumber";
  return n;
}

const std::vector<std::string>& Names() {
  static const std::vector<std::string> names = BuildNames();
  return names;
}

}  // namespace

const std::string& FieldName(FieldId id) { return Names().at(id); }

std::optional<FieldId> FindField(std::string_view name) {
  static const std::unordered_map<std::string_view, FieldId> index = [] {
    std::unordered_map<std::string_view, FieldId> m;
    const auto& names = Names();
    for (std::size_t i = 0; i < names.size(); ++i) m.emplace(names[i], static_cast<FieldId>(i));
    return m;
  }();
  if (auto it = index.find(name); it != index.end()) return it->second;
  return std::nullopt;
}

}  // namespace karbex
