// The five templates, one per number of depots. The paths stay these texts throughout the
// program; the word-processor layer maps them to files.
#pragma once

#include <array>
#include <string_view>

#include "worksheet/worksheet.h"

namespace karbex {

inline constexpr std::array<std::string_view, 5> kTemplatePaths{
    "C:\\Karbex\\avto1.dot", "C:\\Karbex\\avto2.dot", "C:\\Karbex\\avto3.dot",
    "C:\\Karbex\\avto4.dot", "C:\\Karbex\\avto5.dot"};

// The path of a choice 1..5; any other choice takes the first template.
std::string_view TemplatePath(int choice);
// The path of the choice the Worksheet holds now.
std::string_view TemplatePath(const Worksheet& worksheet);

}  // namespace karbex
