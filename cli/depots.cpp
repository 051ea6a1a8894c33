#include "cli/depots.h"

#include <filesystem>
#include <iostream>
#include <system_error>

#include "cli/output.h"

namespace karbex::cli {

Depot RunDepot(const std::string& path, char decimalSeparator) {
  DepotInput input;
  try {
    input = LoadDepotInput(path);
  } catch (const DepotInputError& e) {
    throw InputError(e.what());
  }
  Depot depot{path, std::make_unique<Scenario>(decimalSeparator), {}};
  if (depot.run->Run(input) == RunStatus::InputFault)
    throw InputError(path + ": " + depot.run->Fault());
  depot.input = std::move(input);
  return depot;
}

int ForEachDepot(const CommandArgs& parsed, const std::string& prefix,
                 const std::function<void(Depot&&)>& take) {
  for (const std::string& path : parsed.inputPaths) {
    Depot depot = RunDepot(path, parsed.decimalSeparator);
    std::cerr << MessageLines(depot.run->Messages(), prefix + path + ": ");
    if (depot.Status() != RunStatus::Completed) {
      std::cerr << prefix << path << ": Расчёт не завершён"
                << (depot.Status() == RunStatus::Paused ? ": итоги в файле не подтверждены" : "")
                << "; ничего не записано\n";
      return ExitCodeOf(depot.Status());
    }
    take(std::move(depot));
  }
  return kExitCompleted;
}

std::vector<Depot> RunDepots(const CommandArgs& parsed, const std::string& prefix, int& exitCode) {
  std::vector<Depot> depots;
  exitCode = ForEachDepot(parsed, prefix, [&](Depot&& d) { depots.push_back(std::move(d)); });
  if (exitCode != kExitCompleted) return {};
  return depots;
}

void RefuseOutputOverInput(const CommandArgs& parsed, const std::string& out) {
  for (const std::string& path : parsed.inputPaths) {
    std::error_code ec;  // a missing --out or input is no clash; the input is reported later
    if (std::filesystem::equivalent(out, path, ec))
      throw InputError("--out " + Quoted(out) + ": это входной файл депо " + Quoted(path) +
                       ", он не перезаписывается; ничего не записано");
  }
}

}  // namespace karbex::cli
