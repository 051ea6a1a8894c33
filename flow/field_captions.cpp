#include "flow/field_captions.h"

#include "worksheet/enums.h"

namespace karbex {

namespace {

std::string Joined(const std::array<std::string_view, 2>& lines) {
  return lines[1].empty() ? std::string(lines[0])
                          : std::string(lines[0]) + " " + std::string(lines[1]);
}

}  // namespace

std::string FieldCaption(FieldId id) {
  using namespace field;
  // The labels of the driving-time box, as the window shows them.
  const struct {
    FieldId id;
    const char* caption;
  } kLabels[] = {
      {DailyDrivingMinutes,
       "Среднесуточное время внутригаражных разъездов для одного автомобиля, мин."},
      {WorkDaysPerYear, "Годовое количество дней работы, дней/год"},
      {WorkDayHours, "Продолжительность рабочего дня, час"},
      {ReleaseFactor, "Коэффициент выпуска автомобилей"},
      {PetrolDieselFuelTotal, "Всего бензина и дизельного топлива, т"},
      {TemplateChoice, "Выбор шаблона"},
      {SourceNumber, "Номер источника выброса"},
      {ApplicationNumber, "Номер приложения"},
  };
  for (const auto& l : kLabels) {
    if (l.id == id) return l.caption;
  }
  for (auto g : kAllGroups) {
    for (auto cf : kAllCountFuels) {
      if (id == VehicleCount(g, cf))
        return "Количество автомобилей, хранящихся в гараже, шт (" + std::string(Caption(g)) +
               ", " + Joined(HeadingLines(cf)) + ")";
    }
    for (auto fk : kAllFuelKinds) {
      if (id == GroupFuel(g, fk))
        return "Количество топлива, израсходованного на внутригаражные разъезды, т (" +
               std::string(Caption(g)) + ", " + Joined(HeadingLines(fk)) + ")";
    }
  }
  for (auto fk : kAllFuelKinds) {
    const std::string kind = " (" + std::string(Caption(fk)) + ")";
    if (id == FuelUnit(fk)) return "Годовой расход топлива, ед. изм." + kind;
    if (id == FuelQuantity(fk)) return "Годовой расход топлива, количество" + kind;
    if (id == FuelDensity(fk)) return "Плотность, кг/м.куб" + kind;
    if (id == DepotSharePercent(fk))
      return "Часть топлива, используемая на внутригаражные разъезды, %" + kind;
  }
  return FieldName(id);
}

}  // namespace karbex
