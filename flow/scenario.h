// The replay of a depot's inputs on a Workbench, as a user would type them into the window:
// the window's "Открыть", every command of karbex-cli, the benchmarks and the fuzz targets
// share it.
//
//   Scenario run(',');                        // the run's decimal separator
//   RunStatus s = run.Run(LoadDepotInput(path));
//   run.Bench().Sheet().Text(id);             // every field after the run
//   run.Messages();                           // every box the run showed, in order
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/messenger.h"
#include "flow/depot_input.h"
#include "flow/workbench.h"

namespace karbex {

struct RecordedMessage {
  MessageKind kind;
  std::string text;
  bool operator==(const RecordedMessage&) const = default;
};

// Keeps every box the replay shows, so that its caller can show them after it.
class ReplayMessenger : public Messenger {
 public:
  void Show(MessageKind kind, const std::string& text) override;
  const std::vector<RecordedMessage>& Messages() const { return messages_; }

 private:
  std::vector<RecordedMessage> messages_;
};

std::string_view KindName(MessageKind kind);  // "info", "error", "warning"

enum class RunStatus {
  Completed,   // the summary stage was confirmed
  Paused,      // the input's "Stage" was reached before the summary
  Stopped,     // a message box stopped the flow
  InputFault,  // a given cell was disabled or read-only when its turn came
};

struct ReplayResult {
  RunStatus status = RunStatus::Completed;
  std::string fault;  // of an InputFault: Russian, naming the field
  FieldId faultField = 0;
  // Of a run Stopped while typing a text that is no number into a number cell: that cell.
  std::optional<FieldId> unreadable;
};

// "В файле garage.karbex поле «Годовой расход топлива, количество (Дизельное топливо)»: «12 т» —
// не число.": a file whose text for `id` is no number, named with the caption users see.
std::string UnreadableFieldMessage(const std::string& file, FieldId id, const std::string& text);

// What a replay that reached `bench` shows its user: the boxes of `shown` that the final state
// gives, each once. The warning that the driving time exceeds the working time comes from the
// time typed so far at each step; it is shown once, and only when the final times give it (a
// driving time capped at the working time). Every other box, an error that stopped the replay
// among them, is kept in its order.
std::vector<RecordedMessage> FinalMessages(const Workbench& bench,
                                           const std::vector<RecordedMessage>& shown);

// Plays `input` on a fresh `bench` (just constructed, never activated): the activation, then
// each step's texts and its confirmation, up to the input's confirmed stages; the texts of the
// later steps are typed without confirming, and the export dialog's texts and the typed-over
// sheet cells come last; the details are taken as they are, before all. Texts with another
// decimal separator than the bench's are converted.
// A calculation error ends the replay with Stopped, shown through the bench's messenger.
ReplayResult ReplayDepot(Workbench& bench, const DepotInput& input);

// How many stages, from the first, stand confirmed (0..4).
std::size_t ConfirmedStages(const Workbench& bench);

// How many stages, from the first, were confirmed or had their confirmation stopped half-way by
// an error (the box turned silver, its buttons not swapped), as "Stage" saves it: the replay
// presses the same buttons and stops where the window stopped, with what was done before the
// error.
std::size_t PressedStages(const Workbench& bench);

// A Workbench with a recording messenger; Run plays an input once.
class Scenario {
 public:
  explicit Scenario(char decimalSeparator);

  RunStatus Run(const DepotInput& input);
  RunStatus Status() const { return result_.status; }
  const std::string& Fault() const { return result_.fault; }
  const ReplayResult& Result() const { return result_; }

  Workbench& Bench() { return bench_; }
  const Workbench& Bench() const { return bench_; }
  // The boxes the run's final state gives (see FinalMessages).
  const std::vector<RecordedMessage>& Messages() const { return messages_; }

 private:
  ReplayMessenger messenger_;
  std::vector<RecordedMessage> messages_;
  Workbench bench_;
  ReplayResult result_;
};

}  // namespace karbex
