#include "cli/depots.h"

#include <sys/stat.h>

#include <algorithm>
#include <iostream>
#include <map>

#include "cli/output.h"
#include "export/template_paths.h"
#include "flow/output_target.h"

namespace karbex::cli {

namespace {

// The same file under two names (a link, "./a" and "a") would be counted twice.
void RefuseSameFileTwice(const std::vector<std::string>& paths) {
  std::vector<std::pair<struct stat, const std::string*>> seen;
  for (const std::string& path : paths) {
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) continue;  // reported when it is read
    for (const auto& [other, name] : seen) {
      if (other.st_dev == info.st_dev && other.st_ino == info.st_ino)
        throw InputError(Quoted(*name) + " и " + Quoted(path) +
                         " — один и тот же файл депо; ничего не записано");
    }
    seen.emplace_back(info, &path);
  }
}

}  // namespace

void ExpandEnterprise(DepotFiles& depots, bool manyInputs) {
  const auto given = std::find_if(depots.paths.begin(), depots.paths.end(),
                                  [](const std::string& p) { return IsEnterprisePath(p); });
  if (given == depots.paths.end()) return;
  const std::string path = *given;
  if (!manyInputs)
    throw InputError(Quoted(path) + ": файл предприятия принимают команды export, inventory и fee");
  if (depots.paths.size() != 1)
    throw InputError(Quoted(path) + ": файл предприятия указывается один, без файлов депо");
  auto enterprise = std::make_shared<Enterprise>();
  try {
    *enterprise = LoadEnterpriseFile(path);
  } catch (const EnterpriseFileError& e) {
    throw InputError(e.what());
  }
  if (enterprise->depots.empty())
    throw InputError(Quoted(path) + ": в файле предприятия нет ни одного депо; ничего не записано");
  if (!enterprise->templateChoice && enterprise->depots.size() <= 5)
    enterprise->templateChoice = static_cast<int>(enterprise->depots.size());
  depots.paths.clear();
  for (const auto& d : enterprise->depots) depots.paths.push_back(d.string());
  depots.enterprise = std::move(enterprise);
  depots.enterprisePath = path;
}

Depot RunDepot(const std::string& path, char decimalSeparator, const Enterprise* enterprise) {
  DepotInput input;
  try {
    input = LoadDepotInput(path);
  } catch (const DepotInputError& e) {
    throw InputError(e.what());
  }
  if (enterprise != nullptr) ApplyEnterprise(*enterprise, input);
  Depot depot{path, std::make_unique<Scenario>(decimalSeparator), {}};
  if (depot.run->Run(input) == RunStatus::InputFault)
    throw InputError(path + ": " + depot.run->Fault());
  depot.input = std::move(input);
  return depot;
}

int ForEachDepot(const DepotFiles& depots, const std::string& prefix,
                 const std::function<void(Depot&&)>& take) {
  RefuseSameFileTwice(depots.paths);
  std::map<std::string, std::string> sources;  // SourceNumber -> the depot that has it
  for (const std::string& path : depots.paths) {
    Depot depot = RunDepot(path, depots.decimalSeparator, depots.enterprise.get());
    WriteStderr(MessageLines(depot.run->Messages(), prefix + path + ": "));
    if (depot.Status() != RunStatus::Completed) {
      WriteStderr(prefix + path + ": Расчёт не завершён" +
                  (depot.Status() == RunStatus::Paused ? ": итоги в файле не подтверждены" : "") +
                  "; ничего не записано\n");
      return ExitCodeOf(depot.Status());
    }
    // Each depot is an emission source of its own: one number twice would merge two of them.
    const std::string& number = depot.Sheet().Text(field::SourceNumber);
    if (const auto [seen, added] = sources.emplace(number, path); !added)
      throw InputError("у депо " + Quoted(seen->second) + " и " + Quoted(path) +
                       " один номер источника выброса (SourceNumber) " + Quoted(number) +
                       "; ничего не записано");
    take(std::move(depot));
  }
  return kExitCompleted;
}

std::vector<Depot> RunDepots(const DepotFiles& depots, const std::string& prefix, int& exitCode) {
  std::vector<Depot> out;
  exitCode = ForEachDepot(depots, prefix, [&](Depot&& d) { out.push_back(std::move(d)); });
  if (exitCode != kExitCompleted) return {};
  return out;
}

void CheckOutput(const DepotFiles& depots, const std::string& out,
                 const std::vector<std::filesystem::path>& templates) {
  std::vector<KeptFile> kept;
  for (const std::string& path : depots.paths) kept.push_back({path, "входной файл депо"});
  if (depots.enterprise) kept.push_back({depots.enterprisePath, "файл предприятия"});
  for (const TemplateFile& t : ProgramTemplateFiles()) kept.push_back({t.path, "шаблон отчёта"});
  for (const auto& path : templates) kept.push_back({path, "шаблон отчёта"});
  if (const auto problem = OutputTargetProblem(out, kept))
    throw InputError("--out " + Quoted(out) + ": " + *problem + "; ничего не записано");
  // A FIFO without a reader would hold the command for ever, a device take the table nowhere
  // anyone reads; standard output by its name is written as standard output.
  struct stat info {};
  if (::stat(out.c_str(), &info) == 0 && !S_ISREG(info.st_mode) && !IsStandardOutput(out))
    throw InputError("--out " + Quoted(out) +
                     ": это не обычный файл (канал, устройство или сокет); ничего не записано");
}

}  // namespace karbex::cli
