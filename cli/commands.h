// The commands of karbex-cli in one table: each one's name, help, typed options and body, and
// the frame every command runs in. karbex-cli, the export program and the shell completion take
// them from here.
//
//   return RunCommand(*FindCommand("calc"), args);   // the help, or parsed once and run
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "cli/args.h"
#include "paperwork/payment.h"

namespace karbex::cli {

// calc ДЕПО
struct CalcOptions {
  DepotFiles depots;
  bool json = false;  // --json: every field, the messages and whether it completed, as JSON
};

// walk ДЕПО
struct WalkOptions {
  DepotFiles depots;
};

// export ДЕПО...
struct ExportOptions {
  DepotFiles depots;
  std::optional<std::string> templatePath;  // --template: instead of the first depot's choice
  std::optional<std::string> out;           // --out: the report (the body refuses none)
  bool byFive = false;  // --by-five: one report per five depots, FILE-1, FILE-2, … (ByFiveName)
};

// The k-th (from 1) of the reports --by-five makes of `out`: "report.odt" → "report-2.odt".
std::string ByFiveName(const std::string& out, std::size_t k);

// The payment of inventory and fee; what is not given is chosen by PaymentOf.
struct PaymentOptions {
  std::optional<int> year;                   // --year, 1990 to 2200
  std::optional<std::string> rates;          // --rates: a rates file instead of the shipped one
  std::optional<EmissionCategory> category;  // --category
  bool protectedArea = false;                // --protected-area
  bool Asked() const { return year || rates || category || protectedArea; }
};

// inventory ДЕПО...
struct InventoryOptions {
  DepotFiles depots;
  std::optional<std::string> out;  // --out: .xlsx, .ods or .csv; standard output without it
  PaymentOptions payment;
};

// fee ДЕПО...
struct FeeOptions {
  DepotFiles depots;
  PaymentOptions payment;
};

// What a command's body gets besides its options.
struct Call {
  const std::vector<std::string>& raw;  // the arguments after the command's name
  std::string prefix;                   // CommandPrefix(name)
};

// A command with options `Options`: its help, how its arguments are parsed, and its body, which
// returns the exit code; an InputError or OutputError it throws is reported by RunCommand.
template <class Options>
struct CommandDefinition {
  std::string_view name;                 // "calc"
  std::string_view operands;             // "ДЕПО" or "ДЕПО..."
  std::string_view summary;              // what it does, for the help
  bool manyInputs = false;               // more than one depot file may be given
  std::vector<Option<Options>> options;  // besides --decimal-separator and --help
  std::function<int(const Options&, const Call&)> body;

  Options Parse(const std::vector<std::string>& args) const {
    return ParseOptions(args, options, manyInputs);
  }
};

// The commands' definitions (tests parse with them). The export's body differs between karbex-cli,
// which hands it over to the export program, and that program, which exports.
const CommandDefinition<CalcOptions>& CalcCommand();
const CommandDefinition<WalkOptions>& WalkCommand();
CommandDefinition<ExportOptions> ExportCommand(
    std::function<int(const ExportOptions&, const Call&)> body);
const CommandDefinition<InventoryOptions>& InventoryCommand();
const CommandDefinition<FeeOptions>& FeeCommand();

// A command as the help and the table see it, whatever its options.
struct CommandEntry {
  std::string_view name;
  std::string_view operands;
  std::string_view summary;
  std::vector<OptionEntry> options;
  // Parses the arguments after the command's name into its options and runs its body.
  std::function<int(const std::vector<std::string>& args, const Call& call)> run;
};

template <class Options>
CommandEntry EntryOf(CommandDefinition<Options> definition) {
  CommandEntry entry{definition.name, definition.operands, definition.summary, {}, {}};
  for (const Option<Options>& o : definition.options) entry.options.push_back(o.entry);
  entry.run = [definition = std::move(definition)](const std::vector<std::string>& args,
                                                   const Call& call) {
    return definition.body(definition.Parse(args), call);
  };
  return entry;
}

// calc, walk, export, inventory, fee, in the order the help lists them, as karbex-cli runs them.
const std::vector<CommandEntry>& Commands();
const CommandEntry* FindCommand(std::string_view name);

// "karbex-cli calc: ": the start of every line a command writes on stderr.
std::string CommandPrefix(std::string_view name);

// The whole usage (karbex-cli --help) and one command's, with each of its options.
std::string Usage();
std::string CommandHelp(const CommandEntry& command);

// The help when asked for, else the arguments parsed and the body run: an InputError is printed
// after the prefix with exit code 2, an OutputError with exit code 1, anything else as an
// internal error with exit code 2.
int RunCommand(const CommandEntry& command, const std::vector<std::string>& args);

// The bodies of the commands.
int RunCalc(const CalcOptions& options, const Call& call);
int RunWalk(const WalkOptions& options, const Call& call);
int RunInventory(const InventoryOptions& options, const Call& call);
int RunFee(const FeeOptions& options, const Call& call);
// karbex-cli's export: hands the arguments over to the export program (export_launcher.cpp).
int LaunchExport(const ExportOptions& options, const Call& call);
// The export program's: the export itself (export_command.cpp).
int RunExport(const ExportOptions& options, const Call& call);

}  // namespace karbex::cli
