#include <exception>
#include <iostream>
#include <string>
#include <vector>

#include "cli/commands.h"
#include "cli/scenario.h"

namespace {

constexpr const char* kUsage =
    "usage: karbex-cli calc [--json] [--decimal-separator C] INPUT.json\n"
    "       karbex-cli walk [--decimal-separator C] INPUT.json\n"
    "       karbex-cli export [--decimal-separator C] INPUT.json [--template FILE] --out FILE\n";

[[maybe_unused]] int NotAvailable(const char* command) {
  std::cerr << "karbex-cli: " << command << " is not available in this build\n";
  return karbex::cli::kExitInputError;
}

}  // namespace

int main(int argc, char** argv) {
  using namespace karbex::cli;
  if (argc < 2) {
    std::cerr << kUsage;
    return kExitInputError;
  }
  const std::string command = argv[1];
  const std::vector<std::string> args(argv + 2, argv + argc);
  try {
    if (command == "calc") return RunCalc(args);
    if (command == "walk") {
#ifdef KARBEX_HAVE_WALK
      return RunWalk(args);
#else
      return NotAvailable("walk");
#endif
    }
    if (command == "export") {
#ifdef KARBEX_HAVE_EXPORT
      return RunExport(args);
#else
      return NotAvailable("export");
#endif
    }
  } catch (const std::exception& e) {
    // Nothing the input does should get here; say so rather than abort.
    std::cerr << "karbex-cli: internal error: " << e.what() << '\n';
    return kExitInputError;
  }
  std::cerr << kUsage;
  return kExitInputError;
}
