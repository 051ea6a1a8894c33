// The commands of karbex-cli in one table: their names, options and help, the prefix of their
// messages, and the frame every command runs in. karbex-cli, the export program and the shell
// completion take them from here.
//
//   int RunCalc(const Invocation& call);       // a command's body: parsed arguments in, exit code
//   out RunCommand(*FindCommand("calc"), args, RunCalc);
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "cli/args.h"

namespace karbex::cli {

struct CommandEntry {
  std::string_view name;      // "calc"
  std::string_view operands;  // "ДЕПО" or "ДЕПО..."
  std::string_view summary;   // what it does, for the help
  AcceptedArgs accepted;
};

// calc, walk, export, inventory, fee, in the order the help lists them.
const std::vector<CommandEntry>& Commands();
const CommandEntry* FindCommand(std::string_view name);

// "karbex-cli calc: ": the start of every line a command writes on stderr.
std::string CommandPrefix(std::string_view name);

// The whole usage (karbex-cli --help) and one command's, with each of its options.
std::string Usage();
std::string CommandHelp(const CommandEntry& command);

struct Invocation {
  const CommandEntry& command;
  const std::vector<std::string>& raw;  // the arguments after the command's name
  CommandArgs args;
  std::string prefix;  // CommandPrefix(command.name)
};

// A command's work; an InputError or OutputError it throws is reported by RunCommand.
using CommandBody = int (*)(const Invocation& call);

// The help when asked for, else the arguments parsed and the body run: an InputError is printed
// after the prefix with exit code 2, an OutputError with exit code 1, anything else as an
// internal error with exit code 2.
int RunCommand(const CommandEntry& command, const std::vector<std::string>& args, CommandBody body);

// The bodies of the commands.
int RunCalc(const Invocation& call);
int RunWalk(const Invocation& call);
int RunInventory(const Invocation& call);
int RunFee(const Invocation& call);
// In karbex-cli: hands the command over to the export program (see export_launcher.cpp); in
// that program: the export itself.
int RunExport(const Invocation& call);

}  // namespace karbex::cli
