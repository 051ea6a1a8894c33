// The methodologies the figures follow, as the tables cite them. Both are the ones the methods
// dialog names; neither was found on the Russian list of methods for inventories (постановление
// Правительства РФ от 16.05.2016 № 422; приказ Минприроды России от 31.07.2018 № 341).
#pragma once

#include <array>
#include <cstddef>
#include <string_view>

namespace karbex {

// The lines every table opens with after its own title: the methodologies named, and what they
// are not.
inline constexpr std::array<std::string_view, 2> kMethodologyLines{
    "Методики расчёта: CO, углеводороды, NOx, сажа, SO2 и свинец этилированного бензина — "
    "«Методика расчета выбросов загрязняющих веществ в воздух автотранспортом, который "
    "используется субъектами предпринимательской деятельности и другими юридическими лицами "
    "всех форм собственности», Киев, 2000; кадмий, медь, никель, хром, селен, цинк и свинец "
    "неэтилированного бензина — «Методические указания по проведению инвентаризации выбросов "
    "тяжелых металлов в атмосферный воздух», Киев, 2001.",
    "Таблицы повторяют форму российских документов, но этих методик нет в перечне методик "
    "расчёта выбросов (постановление Правительства РФ от 16.05.2016 № 422, приказ Минприроды "
    "России от 31.07.2018 № 341): для сдачи в России величины должны быть получены по методике "
    "из перечня; введённые вручную отмечены «введено вручную».",
};

// The methodology of a summary row's pollutant, briefly: "Киев, 2000", "Киев, 2001" or both.
std::string_view MethodologyOf(std::size_t summaryRow);
// Of a pollutant sheet's figures alone (its groups and fuels): "Киев, 2000".
std::string_view SheetMethodology();

}  // namespace karbex
