#include "worksheet/enums.h"

namespace karbex {

std::string_view Identifier(VehicleGroup v) {
  static constexpr std::string_view k[] = {"Truck", "Bus", "Car", "SpecialCar", "SpecialNonCar"};
  return k[Index(v)];
}
std::string_view Identifier(CountFuel v) {
  static constexpr std::string_view k[] = {"Petrol", "Diesel", "LiquefiedGas", "CompressedGas"};
  return k[Index(v)];
}
std::string_view Identifier(FuelKind v) {
  static constexpr std::string_view k[] = {"PetrolUnleaded", "PetrolLeaded", "Diesel",
                                           "LiquefiedGas", "CompressedGas"};
  return k[Index(v)];
}
std::string_view Identifier(TransportKind v) { return v == TransportKind::City ? "City" : "Rural"; }
std::string_view Identifier(Pollutant v) {
  static constexpr std::string_view k[] = {"CO", "CmHm", "NOx", "Soot", "SO2", "Pb"};
  return k[Index(v)];
}
std::string_view Identifier(HeavyMetal v) {
  static constexpr std::string_view k[] = {"Cd", "Cu", "Cr", "Ni", "Se", "Zn"};
  return k[Index(v)];
}

std::string_view Caption(VehicleGroup v) {
  static constexpr std::string_view k[] = {
      "Грузовые автомобили", "Пассажирские автобусы", "Пассажирские легковые автомобили",
      "Специальные автомобили легковые", "Специальные автомобили нелегковые"};
  return k[Index(v)];
}
std::array<std::string_view, 2> HeadingLines(CountFuel v) {
  static constexpr std::array<std::string_view, 2> k[] = {
      {"Бензин", ""}, {"Дизельное", "топливо"}, {"Газ", "сжиженный"}, {"Газ", "сжатый"}};
  return k[Index(v)];
}
std::string_view Caption(FuelKind v) {
  static constexpr std::string_view k[] = {"Бензин неэтилированный", "Бензин этилированный",
                                           "Дизельное топливо", "Газ сжиженный", "Газ сжатый"};
  return k[Index(v)];
}
std::array<std::string_view, 2> HeadingLines(FuelKind v) {
  static constexpr std::array<std::string_view, 2> k[] = {{"Бензин", "неэтилирован."},
                                                          {"Бензин", "этилированный"},
                                                          {"Дизельное", "топливо"},
                                                          {"Газ", "сжиженный"},
                                                          {"Газ", "сжатый"}};
  return k[Index(v)];
}
std::string_view Caption(TransportKind v) {
  return v == TransportKind::City ? "Городские перевозки" : "Сельские перевозки";
}
std::string_view Caption(HeavyMetal v) {
  static constexpr std::string_view k[] = {"Кадмий", "Медь", "Хром", "Никель", "Селен", "Цинк"};
  return k[Index(v)];
}

}  // namespace karbex
