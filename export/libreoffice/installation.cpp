#include "export/libreoffice/installation.h"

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

}  // namespace karbex
