#include "export/process/user_instance.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "export/process/file_url.h"

namespace karbex {

namespace {

constexpr std::string_view kProfileArgument = "-env:UserInstallation=";

std::vector<std::string> NulSeparated(const std::string& file) {
  std::ifstream in(file, std::ios::binary);
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::vector<std::string> items;
  std::size_t at = 0;
  while (at < text.size()) {
    const auto end = text.find('\0', at);
    items.push_back(text.substr(at, end == std::string::npos ? std::string::npos : end - at));
    if (end == std::string::npos) break;
    at = end + 1;
  }
  return items;
}

std::optional<std::string> Variable(const std::vector<std::string>& environment,
                                    std::string_view name) {
  for (const auto& entry : environment) {
    if (entry.size() > name.size() && entry.starts_with(name) && entry[name.size()] == '=')
      return entry.substr(name.size() + 1);
  }
  return std::nullopt;
}

std::filesystem::path ProfileFor(const std::optional<std::string>& configHome,
                                 const std::optional<std::string>& home) {
  if (configHome && !configHome->empty())
    return std::filesystem::path(*configHome) / "libreoffice/4";
  if (home && !home->empty()) return std::filesystem::path(*home) / ".config/libreoffice/4";
  return {};
}

std::optional<std::string> Own(const char* name) {
  if (const char* value = std::getenv(name)) return std::string(value);
  return std::nullopt;
}

// The profile the process of this /proc folder works on; empty when it cannot be told.
std::filesystem::path ProfileOfProcess(const std::string& folder) {
  for (const auto& argument : NulSeparated(folder + "/cmdline")) {
    if (argument.starts_with(kProfileArgument)) {
      const std::string url = argument.substr(kProfileArgument.size());
      return url == FileUrl(DefaultProfileFolder()) ? DefaultProfileFolder()
                                                    : std::filesystem::path(url);
    }
  }
  const auto environment = NulSeparated(folder + "/environ");
  return ProfileFor(Variable(environment, "XDG_CONFIG_HOME"), Variable(environment, "HOME"));
}

bool IsSofficeBin(const std::string& folder) {
  std::ifstream in(folder + "/comm");
  std::string name;
  std::getline(in, name);
  return name == "soffice.bin";
}

}  // namespace

std::filesystem::path DefaultProfileFolder() {
  return ProfileFor(Own("XDG_CONFIG_HOME"), Own("HOME"));
}

bool DefaultProfileInUse() {
  const auto wanted = DefaultProfileFolder().lexically_normal();
  if (wanted.empty()) return false;
  DIR* proc = opendir("/proc");
  if (proc == nullptr) return false;
  bool found = false;
  while (const dirent* entry = readdir(proc)) {
    if (std::isdigit(static_cast<unsigned char>(entry->d_name[0])) == 0) continue;
    const std::string folder = std::string("/proc/") + entry->d_name;
    struct stat info {};
    if (stat(folder.c_str(), &info) != 0 || info.st_uid != geteuid()) continue;
    if (!IsSofficeBin(folder)) continue;
    if (ProfileOfProcess(folder).lexically_normal() == wanted) {
      found = true;
      break;
    }
  }
  closedir(proc);
  return found;
}

}  // namespace karbex
