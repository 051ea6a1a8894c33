// Depot files (.karbex): what the user typed for one depot, saved by the window's "Сохранить"
// and read back by its "Открыть" and by karbex-cli. A depot file is a depot input (see
// flow/depot_input.h) written by the program: "Format", "Version", "DecimalSeparator", "Stage"
// (the last confirmed stage), the depot's details that are not empty and the texts a replay needs
// to give the same Workbench.
#pragma once

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "flow/scenario.h"
#include "flow/workbench.h"

namespace karbex {

// The message is Russian, names the file and says what went wrong; the window shows it as is.
class DepotFileError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The file's text: the typed fields whose texts a replay would not give by itself (found by
// replaying), so that OpenDepotFile of it gives the same cells, stage boxes and export box.
std::string DepotJson(const Workbench& bench);

// Writes DepotJson atomically: a temporary file in the same folder, flushed to disk, renamed
// over `path`. On failure the old file stays as it was and DepotFileError says why.
void SaveDepotFile(const Workbench& bench, const std::string& path);

// A depot file replayed into a Workbench of its own.
struct DepotReplay {
  std::unique_ptr<ReplayMessenger> messenger;  // the bench's; declared first, outlives it
  std::unique_ptr<Workbench> bench;
  RunStatus status = RunStatus::Completed;
  // The boxes the final state gives, each once (see FinalMessages).
  std::vector<RecordedMessage> messages;
};

// Reads, checks and replays the file into a fresh Workbench of `decimalSeparator` exactly as
// karbex-cli calc does, up to the saved stage; number texts saved with another separator are
// converted. A file that cannot be read, is not a depot input (bad JSON, an unknown key, a
// wrong value), types into a cell disabled at its step or gives a number cell a text that is no
// number (UnreadableFieldMessage) throws DepotFileError. A replay that a message box stopped is
// no error: its bench holds what the replay reached.
DepotReplay OpenDepotFile(const std::string& path, char decimalSeparator);

}  // namespace karbex
