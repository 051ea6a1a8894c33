// What `karbex [DEPOT.karbex]` is asked to do, read from its arguments.
#pragma once

#include <string>
#include <vector>

namespace karbex::ui {

struct WindowCommand {
  enum class Kind { Run, Help, Version, Error };
  Kind kind = Kind::Run;
  std::string file;   // Run: the depot file to open once the window is up, empty for none
  std::string error;  // Error: the message for stderr, in Russian
};

// The arguments after the program's name. Read before the toolkit starts, so that --help and
// --version work without a display; Qt's own options (-platform …) are left to Qt.
WindowCommand ParseWindowCommand(const std::vector<std::string>& args);

// The usage text --help prints.
std::string WindowUsage();

}  // namespace karbex::ui
