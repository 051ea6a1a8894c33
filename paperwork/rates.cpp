#include "paperwork/rates.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <nlohmann/json.hpp>
#include <optional>
#include <set>
#include <string>
#include <system_error>
#include <vector>

#include "base/errors.h"
#include "flow/depot_input.h"
#include "paperwork/emissions.h"
#include "worksheet/summary_rows.h"
#include "worksheet/text_limits.h"

namespace karbex {

namespace {

// A rates file is a few hundred bytes; anything much larger is not one.
constexpr std::uintmax_t kRatesFileCap = std::uintmax_t{1} << 20;

bool IsDigits(const std::string& s) {
  return !s.empty() && s.find_first_not_of("0123456789") == std::string::npos;
}

bool IsProgramCode(const std::string& code) {
  for (const SummaryRow& row : kSummary)
    if (OfficialCode(row.code) == code) return true;
  return false;
}

Real RateValue(const std::string& code, const nlohmann::json& value) {
  const std::string where = "ставка кода «" + code + "»";
  Real rate = 0;
  if (value.is_number()) {
    rate = value.get<double>();
  } else if (value.is_string()) {
    std::string text = value.get<std::string>();
    for (char& c : text)
      if (c == ',') c = '.';
    try {
      rate = ParseNumber(text, '.');
    } catch (const CalcError&) {
      throw RatesError(where + " не число: «" + value.get<std::string>() + "»");
    }
  } else {
    throw RatesError(where + " должна быть числом");
  }
  if (!(rate >= 0) || rate > 1e15) throw RatesError(where + " вне допустимых пределов");
  return rate;
}

}  // namespace

std::optional<Real> RateTable::RateOf(std::string_view officialCode) const {
  const auto it = rates.find(std::string(officialCode));
  if (it == rates.end()) return std::nullopt;
  return it->second;
}

RateTable ParseRates(std::string_view json) {
  // The parser would stop at a NUL byte and take the object before it for the whole file.
  if (const std::size_t nul = json.find('\0'); nul != std::string_view::npos)
    throw RatesError("это не JSON: нулевой байт (позиция " + std::to_string(nul + 1) + ")");
  nlohmann::json doc;
  // The parser keeps the last of two equal keys; a rate given twice must not be chosen so.
  std::vector<std::set<std::string>> keys;
  std::optional<std::string> twice;
  std::string lastKey;  // the key of a number too large to parse
  const auto watch = [&](int, nlohmann::json::parse_event_t event, nlohmann::json& parsed) {
    if (event == nlohmann::json::parse_event_t::object_start) keys.emplace_back();
    if (event == nlohmann::json::parse_event_t::object_end && !keys.empty()) keys.pop_back();
    if (event == nlohmann::json::parse_event_t::key) lastKey = parsed.get<std::string>();
    if (event == nlohmann::json::parse_event_t::key && !keys.empty() && !twice) {
      std::string key = parsed.get<std::string>();
      if (IsDigits(key)) key = OfficialCode(key);
      if (!keys.back().insert(key).second) twice = key;
    }
    return true;
  };
  try {
    doc = nlohmann::json::parse(json, watch);
  } catch (const nlohmann::json::parse_error& e) {
    throw RatesError("это не JSON (позиция " + std::to_string(e.byte) + ")");
  } catch (const nlohmann::json::out_of_range&) {
    // A number beyond the range of double ("1e400"): the parser names no place.
    throw RatesError("число у ключа «" + lastKey + "» вне допустимых пределов");
  }
  if (twice) throw RatesError("код «" + *twice + "» указан дважды");
  if (!doc.is_object()) throw RatesError("ожидался объект JSON");
  RateTable table;
  bool sawFormat = false, sawYear = false, sawRates = false;
  for (const auto& [key, value] : doc.items()) {
    if (key == "Format") {
      if (!value.is_string() || value.get<std::string>() != kRatesFormat)
        throw RatesError("«Format» должен быть \"" + std::string(kRatesFormat) + "\"");
      sawFormat = true;
    } else if (key == "Year") {
      if (!value.is_number_integer() || value.get<long long>() < 1990 ||
          value.get<long long>() > 2200)
        throw RatesError("«Year» должен быть годом, например 2026");
      table.year = value.get<int>();
      sawYear = true;
    } else if (key == "Regulation") {
      if (!value.is_string() || value.get<std::string>().empty())
        throw RatesError("«Regulation» должен называть документ, устанавливающий ставки");
      table.regulation = value.get<std::string>();
      // It is printed in every fee table and workbook.
      if (const auto problem = TextProblem(table.regulation, kFreeTextLimit))
        throw RatesError("«Regulation» " + *problem);
    } else if (key == "Rates") {
      if (!value.is_object()) throw RatesError("«Rates» должен быть объектом «код: ставка»");
      for (const auto& [written, rate] : value.items()) {
        // "301" as the window's summary writes it is the official "0301".
        const std::string code = IsDigits(written) ? OfficialCode(written) : written;
        const Real r = RateValue(code, rate);
        // Codes this program never computes are allowed: a file may list the whole decree.
        if (IsProgramCode(code)) table.rates[code] = r;
      }
      sawRates = true;
    } else if (key != "Notes") {  // free text or a list of texts, for the reader
      throw RatesError("неизвестный ключ «" + key + "»");
    }
  }
  if (!sawFormat) throw RatesError("нет ключа «Format»");
  if (!sawYear) throw RatesError("нет ключа «Year»");
  if (table.regulation.empty()) throw RatesError("нет ключа «Regulation»");
  if (!sawRates) throw RatesError("нет ключа «Rates»");
  return table;
}

RateTable LoadRates(const std::filesystem::path& path) {
  const std::string lead = "файл ставок «" + path.string() + "»: ";
  std::string text;
  try {
    // As a depot file is read: without blocking, a regular file only (a FIFO would wait for
    // ever), its size checked before and while it is read.
    text = ReadDepotText(path.string());
  } catch (const DepotInputError& e) {
    throw RatesError(lead + e.what());
  }
  if (text.size() > kRatesFileCap) throw RatesError(lead + "слишком большой для файла ставок");
  try {
    return ParseRates(text);
  } catch (const RatesError& e) {
    throw RatesError(lead + e.what());
  }
}

std::optional<std::filesystem::path> ShippedRates(
    int year, const std::vector<std::filesystem::path>& folders) {
  const std::string name = "rates-" + std::to_string(year) + ".json";
  for (const auto& folder : folders) {
    std::error_code ec;
    if (std::filesystem::is_regular_file(folder / name, ec)) return folder / name;
  }
  return std::nullopt;
}

std::vector<std::filesystem::path> DefaultRatesFolders() {
  std::error_code ec;
  const auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (ec) return {};
  // The build tree keeps a copy of the files where the installation has them.
  return {exe.parent_path().parent_path() / "share/karbex/rates"};
}

}  // namespace karbex
