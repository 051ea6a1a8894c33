// LibreOffice instances the user started: they take every start request on their profile, and
// the program must never write into the user's own session.
#pragma once

#include <filesystem>

namespace karbex {

// The profile a LibreOffice started without -env:UserInstallation uses, for this environment.
std::filesystem::path DefaultProfileFolder();

// Whether a soffice.bin of this user runs on the default profile of this environment.
bool DefaultProfileInUse();

}  // namespace karbex
