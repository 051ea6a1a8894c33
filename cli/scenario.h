// The run of a JSON input on a Workbench, as a user would type it into the window: shared by
// the calc, walk and export commands and by the benchmarks.
#pragma once

#include <map>
#include <optional>
#include <set>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "flow/workbench.h"
#include "worksheet/messenger.h"

namespace karbex::cli {

// A usage or input-file fault: the command prints it on stderr and exits with 2.
class InputError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

inline constexpr int kExitCompleted = 0;
inline constexpr int kExitStopped = 1;
inline constexpr int kExitInputError = 2;

// Arguments shared by the commands: [--decimal-separator C] [own options] INPUT.json.
struct AcceptedArgs {
  std::set<std::string> flags;    // options without a value, e.g. "--json"
  std::set<std::string> options;  // options that take the next argument as value
};
struct CommandArgs {
  char decimalSeparator = '.';
  std::string inputPath;
  std::set<std::string> flags;
  std::map<std::string, std::string> options;
};
// Throws InputError for an unknown option, a missing value or a missing or extra input path.
CommandArgs ParseCommandArgs(const std::vector<std::string>& args, const AcceptedArgs& accepted);

// The decimal separator of the user's locale (LC_NUMERIC).
char LocaleDecimalSeparator();

// The given texts by field; only the fields a user can type into are accepted.
struct ScenarioInput {
  std::vector<std::optional<std::string>> texts =
      std::vector<std::optional<std::string>>(field::kCount);
  const std::optional<std::string>& Given(FieldId id) const { return texts[id]; }
};
// Throws InputError naming the key, or the position for text that is not valid JSON.
ScenarioInput ParseInput(std::string_view json);
ScenarioInput LoadInput(const std::string& path);

struct RecordedMessage {
  MessageKind kind;
  std::string text;
};

class RecordingMessenger : public Messenger {
 public:
  void Show(MessageKind kind, const std::string& text) override;
  const std::vector<RecordedMessage>& Messages() const { return messages_; }

 private:
  std::vector<RecordedMessage> messages_;
};

std::string_view KindName(MessageKind kind);  // "info", "error", "warning"

enum class RunStatus {
  Completed,   // the summary stage was confirmed
  Stopped,     // a message box stopped the flow
  InputFault,  // a given cell was disabled or read-only when its turn came
};

// One Workbench with a recording messenger; Run plays the input once.
class Scenario {
 public:
  explicit Scenario(char decimalSeparator);

  RunStatus Run(const ScenarioInput& input);
  int ExitCode() const;
  // The reason of an InputFault, naming the field.
  const std::string& Fault() const { return fault_; }

  Workbench& Bench() { return bench_; }
  const Workbench& Bench() const { return bench_; }
  const std::vector<RecordedMessage>& Messages() const { return messenger_.Messages(); }

 private:
  class Stop {};  // ends the run early; status_ says why

  void Start();
  void Type(const ScenarioInput& input, FieldId id);
  void ConfirmStage(Stage stage);
  template <typename F>
  void Guarded(F&& operation);

  RecordingMessenger messenger_;
  Workbench bench_;
  RunStatus status_ = RunStatus::Completed;
  std::string fault_;
};

}  // namespace karbex::cli
