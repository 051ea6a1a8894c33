#include "export/process/profile_seed.h"

#include <algorithm>
#include <fstream>
#include <sstream>
#include <string_view>
#include <system_error>

#include "base/replace_file.h"

namespace karbex {

namespace {

namespace fs = std::filesystem;

std::optional<std::string> ReadText(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// "key=value" inside "[section]" of an ini-style file.
std::optional<std::string> IniValue(std::string_view text, std::string_view section,
                                    std::string_view key) {
  bool inSection = false;
  std::istringstream lines{std::string(text)};
  for (std::string line; std::getline(lines, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.starts_with('[')) {
      inSection = line == "[" + std::string(section) + "]";
    } else if (inSection && line.size() > key.size() && line.starts_with(key) &&
               line[key.size()] == '=') {
      return line.substr(key.size() + 1);
    }
  }
  return std::nullopt;
}

// The first <value> after the property's opening tag in the installation's configuration.
std::optional<std::string> XcdValue(std::string_view xcd, std::string_view property) {
  const std::string open = "<prop oor:name=\"" + std::string(property) + "\">";
  const auto at = xcd.find(open);
  if (at == std::string_view::npos) return std::nullopt;
  const auto value = xcd.find("<value>", at + open.size());
  const auto close = xcd.find("</prop>", at + open.size());
  if (value == std::string_view::npos || value > close) return std::nullopt;
  const auto begin = value + 7;
  const auto end = xcd.find("</value>", begin);
  if (end == std::string_view::npos) return std::nullopt;
  return std::string(xcd.substr(begin, end - begin));
}

// Both strings go into files LibreOffice parses: nothing beyond what the versions use.
bool PlainBuildId(std::string_view id) {
  return !id.empty() && id.size() < 200 && std::all_of(id.begin(), id.end(), [](char c) {
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') ||
           std::string_view("()._-: ").find(c) != std::string_view::npos;
  });
}

bool PlainVersion(std::string_view version) {
  return !version.empty() && version.size() < 20 && version.front() != '.' &&
         version.back() != '.' && std::all_of(version.begin(), version.end(), [](char c) {
           return (c >= '0' && c <= '9') || c == '.';
         });
}

}  // namespace

std::optional<InstalledVersion> ReadInstalledVersion(const fs::path& soffice) {
  std::error_code error;
  const fs::path program = fs::weakly_canonical(soffice, error).parent_path();
  if (error) return std::nullopt;
  const auto versionrc = ReadText(program / "versionrc");
  const auto xcd = ReadText(program.parent_path() / "share" / "registry" / "main.xcd");
  if (!versionrc || !xcd) return std::nullopt;
  auto buildId = IniValue(*versionrc, "Version", "buildid");
  auto version = XcdValue(*xcd, "ooSetupVersion");
  if (!buildId || !version || !PlainBuildId(*buildId) || !PlainVersion(*version))
    return std::nullopt;
  return InstalledVersion{std::move(*buildId), std::move(*version)};
}

bool SeedProfile(const fs::path& profileFolder, const fs::path& soffice) {
  const fs::path user = profileFolder / "user";
  std::error_code error;
  // A profile that has been started is never rewritten.
  if (fs::exists(user, error) || error) return false;
  const auto installed = ReadInstalledVersion(soffice);
  if (!installed) return false;
  fs::create_directories(user / "extensions", error);
  if (error) return false;
  // The extensions are registered anew, with a restart, unless the profile names this build.
  if (ReplaceFile(user / "extensions" / "buildid", installed->buildId)) return false;
  // The graphics checks run again until the profile names this version as the last one used.
  const std::string registry =
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
      "<oor:items xmlns:oor=\"http://openoffice.org/2001/registry\" "
      "xmlns:xs=\"http://www.w3.org/2001/XMLSchema\" "
      "xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\">\n"
      "<item oor:path=\"/org.openoffice.Setup/Product\"><prop oor:name=\"ooSetupLastVersion\" "
      "oor:op=\"fuse\"><value>" +
      installed->version +
      "</value></prop></item>\n"
      // No preview picture in the saved reports: it costs some 60 ms a save, and no form of
      // the program shows one.
      "<item oor:path=\"/org.openoffice.Office.Common/Save/Document\"><prop "
      "oor:name=\"GenerateThumbnail\" oor:op=\"fuse\"><value>false</value></prop></item>\n"
      "</oor:items>\n";
  // Each file is written whole beside and renamed: a start never sees half a file.
  return !ReplaceFile(user / "registrymodifications.xcu", registry);
}

}  // namespace karbex
