#include "paperwork/enterprise_file.h"

#include <algorithm>
#include <array>
#include <nlohmann/json.hpp>
#include <set>
#include <system_error>

#include "base/replace_file.h"
#include "worksheet/text_limits.h"

namespace karbex {

namespace {

using nlohmann::json;

constexpr std::array<std::string_view, 11> kKeys{
    "Format", "Version",  "EnterpriseName", "EnterpriseInn",  "EnterpriseAddress",
    "Year",   "Category", "ProtectedArea",  "TemplateChoice", "ApplicationNumber",
    "Depots"};

std::string Key(std::string_view key) { return JsonQuoted(key); }

const std::string& StringAt(const json& object, std::string_view key) {
  const json& v = object.at(std::string(key));
  if (!v.is_string()) throw EnterpriseFileError("значение " + Key(key) + " не строка");
  const std::string& s = v.get_ref<const std::string&>();
  CheckOutsideText(key, s);
  return s;
}

// A text given under `key`, or empty.
std::string OptionalText(const json& object, std::string_view key) {
  return object.contains(std::string(key)) ? StringAt(object, key) : std::string();
}

}  // namespace

std::string_view CategoryName(EmissionCategory category) {
  for (const std::string_view name : {"permitted", "temporary", "excess"}) {
    if (CategoryNamed(name) == category) return name;
  }
  return "permitted";
}

bool IsEnterprisePath(std::string_view path) {
  if (path.size() < kEnterpriseSuffix.size()) return false;
  const std::string_view end = path.substr(path.size() - kEnterpriseSuffix.size());
  return std::equal(end.begin(), end.end(), kEnterpriseSuffix.begin(), [](char a, char b) {
    return std::tolower(static_cast<unsigned char>(a)) == b;
  });
}

void CheckOutsideText(std::string_view key, std::string_view text) {
  if (text.size() > kOutsideTextCap)
    throw EnterpriseFileError("значение " + Key(key) + " длиннее " +
                              std::to_string(kOutsideTextCap) + " байт");
  // What a depot file's texts may hold, so that every output carries it.
  if (const auto problem = TextProblem(text, kCellTextLimit))
    throw EnterpriseFileError("значение " + Key(key) + " " + *problem);
}

Enterprise ParseEnterprise(std::string_view text, const std::filesystem::path& folder) {
  if (text.find_first_not_of(" \t\r\n") == std::string_view::npos)
    throw EnterpriseFileError("файл пуст");
  if (text.find('\0') != std::string_view::npos)
    throw EnterpriseFileError("текст не является JSON: нулевой байт");
  std::set<std::string> seen;
  std::string repeated;
  const json::parser_callback_t cb = [&](int depth, json::parse_event_t event, json& parsed) {
    if (event == json::parse_event_t::key && depth == 1 &&
        !seen.insert(parsed.get<std::string>()).second)
      repeated = parsed.get<std::string>();
    return true;
  };
  json object;
  try {
    object = json::parse(text.begin(), text.end(), cb);
  } catch (const json::parse_error& e) {
    throw EnterpriseFileError("текст не является JSON: байт " + std::to_string(e.byte));
  }
  if (!object.is_object()) throw EnterpriseFileError("файл должен содержать один объект JSON");
  if (!repeated.empty()) throw EnterpriseFileError("ключ " + Key(repeated) + " повторяется");
  for (const auto& [key, value] : object.items()) {
    if (std::find(kKeys.begin(), kKeys.end(), key) == kKeys.end()) {
      CheckOutsideText("ключ", key);
      throw EnterpriseFileError("неизвестный ключ " + Key(key));
    }
  }
  if (!object.contains("Format") || StringAt(object, "Format") != kEnterpriseFormat)
    throw EnterpriseFileError("Format: " + Key(kEnterpriseFormat) + " — это не файл предприятия");
  const json* version = object.contains("Version") ? &object["Version"] : nullptr;
  if (version == nullptr || !version->is_number_integer() || version->get<long long>() < 1)
    throw EnterpriseFileError("Version: целое число 1, а не другое значение");
  if (version->get<long long>() > kEnterpriseVersion)
    throw EnterpriseFileError("файл записан более новой версией программы (Version " +
                              std::to_string(version->get<long long>()) + ")");

  Enterprise out;
  out.name = OptionalText(object, "EnterpriseName");
  out.inn = OptionalText(object, "EnterpriseInn");
  out.address = OptionalText(object, "EnterpriseAddress");
  out.applicationNumber = OptionalText(object, "ApplicationNumber");
  if (object.contains("Year")) {
    const json& y = object["Year"];
    if (!y.is_number_integer() || y.get<long long>() < 1990 || y.get<long long>() > 2200)
      throw EnterpriseFileError("Year: год числом, например 2026");
    out.year = y.get<int>();
  }
  if (object.contains("Category")) {
    const std::string& c = StringAt(object, "Category");
    out.category = CategoryNamed(c);
    if (!out.category)
      throw EnterpriseFileError("Category: \"permitted\", \"temporary\" или \"excess\", а не " +
                                JsonQuoted(c));
  }
  if (object.contains("ProtectedArea")) {
    if (!object["ProtectedArea"].is_boolean())
      throw EnterpriseFileError("ProtectedArea: true или false");
    out.protectedArea = object["ProtectedArea"].get<bool>();
  }
  if (object.contains("TemplateChoice")) {
    const std::string& t = StringAt(object, "TemplateChoice");
    if (t.size() != 1 || t[0] < '1' || t[0] > '5')
      throw EnterpriseFileError("TemplateChoice: от \"1\" до \"5\", а не " + JsonQuoted(t));
    out.templateChoice = t[0] - '0';
  }
  if (!object.contains("Depots") || !object["Depots"].is_array())
    throw EnterpriseFileError("Depots: список файлов депо");
  for (const json& d : object["Depots"]) {
    if (!d.is_string()) throw EnterpriseFileError("Depots: имя файла депо не строка");
    const std::string& name = d.get_ref<const std::string&>();
    CheckOutsideText("Depots", name);
    if (name.empty()) throw EnterpriseFileError("Depots: пустое имя файла депо");
    out.depots.push_back(folder / name);
  }
  return out;
}

std::string EnterpriseJson(const Enterprise& e, const std::filesystem::path& folder) {
  nlohmann::ordered_json out;
  out["Format"] = kEnterpriseFormat;
  out["Version"] = kEnterpriseVersion;
  const auto text = [&](const char* key, const std::string& value) {
    if (!value.empty()) out[key] = value;
  };
  text("EnterpriseName", e.name);
  text("EnterpriseInn", e.inn);
  text("EnterpriseAddress", e.address);
  if (e.year) out["Year"] = *e.year;
  if (e.category) out["Category"] = CategoryName(*e.category);
  if (e.protectedArea) out["ProtectedArea"] = *e.protectedArea;
  if (e.templateChoice) out["TemplateChoice"] = std::to_string(*e.templateChoice);
  text("ApplicationNumber", e.applicationNumber);
  std::error_code error;
  const std::filesystem::path base = std::filesystem::absolute(folder, error).lexically_normal();
  auto depots = nlohmann::ordered_json::array();
  for (const std::filesystem::path& d : e.depots) {
    const std::filesystem::path absolute = std::filesystem::absolute(d, error).lexically_normal();
    const std::filesystem::path relative = absolute.lexically_relative(base);
    depots.push_back((relative.empty() ? absolute : relative).generic_string());
  }
  out["Depots"] = std::move(depots);
  return out.dump(2, ' ', false, nlohmann::ordered_json::error_handler_t::replace) + "\n";
}

Enterprise LoadEnterpriseFile(const std::string& path) {
  try {
    std::string text;
    try {
      text = ReadDepotText(path);
    } catch (const DepotInputError& e) {
      throw EnterpriseFileError(e.what());
    }
    return ParseEnterprise(text, std::filesystem::path(path).parent_path());
  } catch (const EnterpriseFileError& e) {
    throw EnterpriseFileError(path + ": " + e.what());
  }
}

void SaveEnterpriseFile(const Enterprise& enterprise, const std::string& path) {
  const std::string text = EnterpriseJson(enterprise, std::filesystem::path(path).parent_path());
  if (const auto fault = ReplaceFile(path, text))
    throw EnterpriseFileError("Не удалось сохранить файл «" + path + "»: " + fault->cause);
}

void ApplyEnterprise(const Enterprise& enterprise, DepotInput& input) {
  if (!enterprise.name.empty()) input.details.Set(Detail::EnterpriseName, enterprise.name);
  if (!enterprise.inn.empty()) input.details.Set(Detail::EnterpriseInn, enterprise.inn);
  if (enterprise.templateChoice)
    input.texts[field::TemplateChoice] = std::to_string(*enterprise.templateChoice);
  if (!enterprise.applicationNumber.empty())
    input.texts[field::ApplicationNumber] = enterprise.applicationNumber;
}

bool DetailsDiffer(const Enterprise& enterprise, const DepotDetails& depot) {
  const auto differs = [](const std::string& ours, const std::string& theirs) {
    return !ours.empty() && !theirs.empty() && ours != theirs;
  };
  return differs(enterprise.name, depot.Text(Detail::EnterpriseName)) ||
         differs(enterprise.inn, depot.Text(Detail::EnterpriseInn));
}

}  // namespace karbex
