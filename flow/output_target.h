// Where a save may go: never over a file the program must keep (its report templates, the
// depots a command reads), and a name that cannot be written is found before any work is
// done. The window's "Сохранить" and every command of karbex-cli that writes a file check here.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace karbex {

struct KeptFile {
  std::filesystem::path path;
  std::string what;  // "шаблон отчёта", "входной файл депо"
};

// Why `target` cannot be written, in Russian, without the target's own name (the caller puts
// it first); empty when it can be. A target that is (by any name or link) one of `kept`, a link
// that loops, a folder, and a folder to write into that is missing, no folder or not writable
// (a device or a pipe is written in place: its folder is not looked at).
std::optional<std::string> OutputTargetProblem(const std::filesystem::path& target,
                                               const std::vector<KeptFile>& kept);

}  // namespace karbex
