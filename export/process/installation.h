// What the installed LibreOffice can do, as its program folder shows it.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace karbex {

// Whether the installation can show a window: its program folder holds a screen plug-in
// (libvclplug_*.so) other than the headless one. The package without windows has none; an
// instance started from it is invisible, and nothing opened there can be seen or saved.
bool InstallationShowsWindows(const std::filesystem::path& programFolder);

// The launcher the `soffice` shell script ends in (program/oosplash) and the environment the
// script gives it, when starting that directly changes nothing: `soffice` is the known script,
// no ooenv beside it adds to the environment and no debugging run is asked for (VALGRIND, RR).
// Saves the script's dozen small processes at every start. Empty otherwise.
struct Launcher {
  std::filesystem::path program;
  std::vector<std::string> env;
};
std::optional<Launcher> DirectLauncher(const std::filesystem::path& soffice);

}  // namespace karbex
