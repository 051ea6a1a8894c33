// The depots of a command that takes several (export, inventory): each file replayed in turn,
// its messages on stderr under its name.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "cli/args.h"

namespace karbex::cli {

struct Depot {
  std::string path;
  std::unique_ptr<Scenario> run;
  const Worksheet& Sheet() const { return run->Bench().Sheet(); }
};

// Every input of `parsed`, replayed to the confirmed summary. An input fault or a depot that
// did not complete is reported on stderr (`prefix` first, the file named) and its exit code
// returned in `exitCode`; the result is then empty.
std::vector<Depot> RunDepots(const CommandArgs& parsed, const std::string& prefix, int& exitCode);

// Throws InputError when `out` is one of the input depot files (by any name or link): a name
// completed in the shell would otherwise overwrite the depot with the command's output.
void RefuseOutputOverInput(const CommandArgs& parsed, const std::string& out);

}  // namespace karbex::cli
