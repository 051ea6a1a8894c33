// A new profile records the installed version before its first start, so LibreOffice skips the
// work it does once per version (a restart after registering the bundled extensions and a run
// of its graphics checks): without this every start on a fresh profile pays about a second.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace karbex {

struct InstalledVersion {
  std::string buildId;  // "buildid" of program/versionrc, e.g. "40(Build:2)"
  std::string version;  // the product version of the configuration, e.g. "7.4"
};

// The installation whose program folder holds `soffice` (symbolic links followed); nothing when
// the files are missing or hold what this program does not expect.
std::optional<InstalledVersion> ReadInstalledVersion(const std::filesystem::path& soffice);

// Writes the version into `profileFolder` (the folder of -env:UserInstallation) when it holds no
// profile yet, with saving of preview pictures (thumbnails) switched off. Returns whether it did; a
// profile it cannot seed just starts the slow way.
bool SeedProfile(const std::filesystem::path& profileFolder, const std::filesystem::path& soffice);

}  // namespace karbex
