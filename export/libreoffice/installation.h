// What the installed LibreOffice can do, as its program folder shows it.
#pragma once

#include <filesystem>

namespace karbex {

// Whether the installation can show a window: its program folder holds a screen plug-in
// (libvclplug_*.so) other than the headless one. The package without windows has none; an
// instance started from it is invisible, and nothing opened there can be seen or saved.
bool InstallationShowsWindows(const std::filesystem::path& programFolder);

}  // namespace karbex
