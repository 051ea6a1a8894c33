// Depot files read and replayed for a command: one for calc and walk, several for export and
// inventory, each named in what goes wrong with it.
#pragma once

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
Depot RunDepot(const std::string& path, char decimalSeparator);

// Every input of `parsed` through RunDepot, in order, one at a time: each completed depot is
// handed to `take` and then let go, so that a long list is never held whole. Their messages go
// to stderr (`prefix`, then the file); the first depot that did not complete is reported there
// and ends the walk with its exit code; else kExitCompleted.
int ForEachDepot(const CommandArgs& parsed, const std::string& prefix,
                 const std::function<void(Depot&&)>& take);

// Every input of `parsed` through RunDepot, in order. Their messages go to stderr (`prefix`,
// then the file); a depot that did not complete is reported there and its exit code returned
// in `exitCode`, and the result is then empty.
std::vector<Depot> RunDepots(const CommandArgs& parsed, const std::string& prefix, int& exitCode);

// Throws InputError when `out` is one of the input depot files (by any name or link): a name
// completed in the shell would otherwise overwrite the depot with the command's output.
void RefuseOutputOverInput(const CommandArgs& parsed, const std::string& out);

}  // namespace karbex::cli
