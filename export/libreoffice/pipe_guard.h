// The UNO pipe is a Unix socket in /tmp named after the user id and the pipe name. Who may
// connect follows the socket file's mode, so it is checked before every connection.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace karbex {

bool IsValidPipeName(std::string_view name);

std::filesystem::path PipeSocketPath(std::string_view name);

enum class PipeState {
  Absent,   // no socket file: nothing listens
  Ours,     // a socket of this user that no other user can connect to
  Foreign,  // something else has the name: never connect to it
};

// A socket of ours that group or others could write to loses those bits here.
PipeState CheckPipe(std::string_view name);

// Removes a socket of ours left behind by an instance that is gone.
void RemoveStalePipe(std::string_view name);

}  // namespace karbex
