// The UNO pipe is a Unix socket in /tmp named after the user id and the pipe name. Who may
// connect follows the socket file's mode, so it is checked before every connection.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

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

// Removes a socket of ours left behind by an instance that is gone, and every single-instance
// socket of this user's instances ("OSL_PIPE_<uid>_SingleOfficeIPC_…") that nothing listens on
// any more: a killed instance leaves its own behind.
void RemoveStalePipe(std::string_view name);

// Where the names of the single-instance sockets of this user's instances begin.
std::filesystem::path InstanceSocketPrefix();

// The single-instance sockets above that no process holds any more (none when the kernel's
// list of sockets cannot be read).
std::vector<std::filesystem::path> StaleInstanceSockets();

}  // namespace karbex
