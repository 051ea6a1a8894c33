#include "export/process/temporary_folder.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>

namespace karbex {

std::filesystem::path TemporaryFolder() {
  if (const char* given = std::getenv("TMPDIR"); given != nullptr && *given != '\0') {
    struct stat info {};
    if (stat(given, &info) == 0 && S_ISDIR(info.st_mode) && access(given, W_OK | X_OK) == 0)
      return given;
  }
  return "/tmp";
}

}  // namespace karbex
