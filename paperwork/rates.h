// The rates of the payment for emissions into the air, one file a year: the regulation they come
// from and one rate (roubles a tonne) per pollutant code. Data, not code, so a change of the
// rates needs only a new file.
#pragma once

#include <filesystem>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "worksheet/number_text.h"

namespace karbex {

// A rates file that cannot be used; the message is Russian and names the cause.
class RatesError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

struct RateTable {
  int year = 0;
  std::string regulation;             // the act that sets them, as it is cited
  std::map<std::string, Real> rates;  // official code ("0301") -> roubles a tonne
  std::optional<Real> RateOf(std::string_view officialCode) const;
};

inline constexpr std::string_view kRatesFormat = "karbex-rates";

// The JSON object {"Format": "karbex-rates", "Year": 2026, "Regulation": "...",
// "Rates": {"0301": "209.59", ...}} (a rate a number or a text with '.' or ','; "Notes" is
// free text). Throws RatesError.
RateTable ParseRates(std::string_view json);
// The file's text parsed; RatesError names the file.
RateTable LoadRates(const std::filesystem::path& path);

// The shipped file of `year` ("rates-YYYY.json") in the first of `folders` that holds it.
std::optional<std::filesystem::path> ShippedRates(
    int year, const std::vector<std::filesystem::path>& folders);
// Where the shipped files are: ../share/karbex/rates beside the program's folder, in the build
// tree as installed.
std::vector<std::filesystem::path> DefaultRatesFolders();

}  // namespace karbex
