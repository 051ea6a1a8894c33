#include "export/process/installation.h"

#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <system_error>

namespace karbex {

bool InstallationShowsWindows(const std::filesystem::path& programFolder) {
  std::error_code error;
  for (std::filesystem::directory_iterator it(programFolder, error);
       !error && it != std::filesystem::directory_iterator(); it.increment(error)) {
    const std::string name = it->path().filename().string();
    if (!name.starts_with("libvclplug_") || !name.ends_with(".so")) continue;
    if (name.find("svp") != std::string::npos || name.find("headless") != std::string::npos)
      continue;
    return true;
  }
  return false;
}

std::optional<Launcher> DirectLauncher(const std::filesystem::path& soffice) {
  namespace fs = std::filesystem;
  for (const char* debugging : {"VALGRIND", "RR"}) {
    if (const char* value = std::getenv(debugging); value != nullptr && *value != '\0')
      return std::nullopt;
  }
  std::error_code error;
  const fs::path script = fs::canonical(soffice, error);
  if (error) return std::nullopt;
  const fs::path folder = script.parent_path();
  const fs::path splash = folder / "oosplash";
  if (fs::exists(folder / "ooenv", error) || access(splash.c_str(), X_OK) != 0 ||
      access((folder / "soffice.bin").c_str(), X_OK) != 0)
    return std::nullopt;
  std::ifstream in(script, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  const std::string body = text.str();
  // What the script does on this system besides the debugging options: the file locking on,
  // then the launcher with the arguments as given.
  if (!body.starts_with("#!/bin/sh") ||
      body.find("SAL_ENABLE_FILE_LOCKING=1") == std::string::npos ||
      body.find("\"$sd_prog/oosplash\" \"$@\"") == std::string::npos)
    return std::nullopt;
  return Launcher{splash, {"SAL_ENABLE_FILE_LOCKING=1"}};
}

}  // namespace karbex
