// karbex-cli itself never loads the UNO libraries: `export` runs in a program of its own, so
// that calc, walk and inventory start as fast as a plain C++ program.
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <iostream>
#include <system_error>

#include "base/system_cause.h"
#include "cli/commands.h"

namespace karbex::cli {

namespace {

// Beside karbex-cli in the build tree; under the installed program's libexec folder, given
// relative to its bin folder, so that the installation can be moved as a whole.
std::filesystem::path ExportProgram() {
  std::error_code error;
  const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", error);
  if (error) return {};
  const std::filesystem::path folder = exe.parent_path();
  for (const std::filesystem::path& candidate :
       {folder / "karbex-cli-export", folder / KARBEX_CLI_EXPORT_FROM_BIN}) {
    if (::access(candidate.c_str(), X_OK) == 0) return candidate;
  }
  return {};
}

}  // namespace

int LaunchExport(const ExportOptions&, const Call& call) {
#if KARBEX_CLI_HAS_EXPORT
  const std::filesystem::path program = ExportProgram();
  if (!program.empty()) {
    std::vector<std::string> store{program.string()};
    store.insert(store.end(), call.raw.begin(), call.raw.end());
    std::vector<char*> argv;
    for (std::string& a : store) argv.push_back(a.data());
    argv.push_back(nullptr);
    ::execv(argv[0], argv.data());
    throw InputError("экспорт недоступен: не удалось запустить " + Quoted(store[0]) + ": " +
                     SystemCause(errno, FileAccess::Read));
  }
  throw InputError("экспорт недоступен: не найдена программа karbex-cli-export рядом с " +
                   std::string("karbex-cli; переустановите пакет"));
#else
  (void)call;
  throw InputError(
      "экспорт недоступен: программа собрана без связи с LibreOffice (KARBEX_BUILD_UNO=OFF)");
#endif
}

}  // namespace karbex::cli
