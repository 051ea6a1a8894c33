// Depot files read and replayed for a command: one for calc and walk, several for export and
// inventory, each named in what goes wrong with it.
#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "cli/args.h"

namespace karbex::cli {

struct Depot {
  std::string path;
  std::unique_ptr<Scenario> run;
  DepotInput input;  // what the file typed
  const Worksheet& Sheet() const { return run->Bench().Sheet(); }
  RunStatus Status() const { return run->Status(); }
};

// The file read, checked and replayed with `decimalSeparator`, whatever the replay reached.
// A file that cannot be read or is no depot input, and a replay that types into a locked cell,
// throw InputError naming the file.
// With `enterprise`, its details, template and application number stand over the file's own.
Depot RunDepot(const std::string& path, char decimalSeparator,
               const Enterprise* enterprise = nullptr);

// An enterprise file given as the only input (by its suffix) read: its depots become the
// inputs, in its order, and the enterprise is kept in `depots`; without a TemplateChoice of its
// own the template of as many depots as it has. Throws InputError for a file that cannot be
// read, one with no depots, one given with other files or to a command of one depot.
void ExpandEnterprise(DepotFiles& depots, bool manyInputs);

// Every file of `depots` through RunDepot, in order, one at a time: each completed depot is
// handed to `take` and then let go, so that a long list is never held whole. Their messages go
// to stderr (`prefix`, then the file); the first depot that did not complete is reported there
// and ends the walk with its exit code; else kExitCompleted. One file given twice (by any name
// or link) and two depots with one SourceNumber throw InputError: their figures would count
// twice.
int ForEachDepot(const DepotFiles& depots, const std::string& prefix,
                 const std::function<void(Depot&&)>& take);

// Every file of `depots` through RunDepot, in order. Their messages go to stderr (`prefix`,
// then the file); a depot that did not complete is reported there and its exit code returned
// in `exitCode`, and the result is then empty. The same refusals as ForEachDepot.
std::vector<Depot> RunDepots(const DepotFiles& depots, const std::string& prefix, int& exitCode);

// Throws InputError when `out` cannot be written (see OutputTargetProblem) or is one of the
// input depot files, of the program's templates or of `templates`: a name completed in the
// shell would otherwise overwrite the depot or the template with the command's output.
void CheckOutput(const DepotFiles& depots, const std::string& out,
                 const std::vector<std::filesystem::path>& templates = {});

}  // namespace karbex::cli
