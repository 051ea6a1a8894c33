// The subcommands of karbex-cli. Each takes the arguments after its name and returns the exit
// code: 0 completed, 1 a message box stopped the flow (or a write or the export failed), 2 usage
// or input-file error.
#pragma once

#include <string>
#include <vector>

namespace karbex::cli {

int RunCalc(const std::vector<std::string>& args);
int RunWalk(const std::vector<std::string>& args);
int RunExport(const std::vector<std::string>& args);
int RunInventory(const std::vector<std::string>& args);

}  // namespace karbex::cli
