// The recording word processor with what a test counts (attaches, starts, open sessions, the
// walks' brackets) and the failures a test needs: absent, failing to start,
// rejecting one command, lacking texts in its document, aborted; and a hook that acts on the
// program in the middle of a walk. Abort may come from any thread; everything else is set up
// before the walk and read after it.
#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "export/recording_session.h"

namespace karbex::test {

class ScriptedWordProcessor : public RecordingProcessor {
 public:
  // running: whether AttachRunning finds an instance. StartNew makes one run.
  explicit ScriptedWordProcessor(bool running = true) : running_(running) {}

  std::unique_ptr<WordSession> AttachRunning() override;
  std::unique_ptr<WordSession> StartNew() override;
  // Every later command and search throws WordError, until ClearAbort.
  void Abort() noexcept override;
  void ClearAbort() noexcept override { aborted_ = false; }
  void LiftLeftLocks() noexcept override { ++lifts_; }

  bool Running() const { return running_; }
  void SetRunning(bool running) { running_ = running; }

  // StartNew throws WordError with this message; nullopt: it starts again.
  void FailStart(std::optional<std::string> message) { startFailure_ = std::move(message); }
  // The command that would be number `index` (0-based, counted over Commands()) throws WordError
  // with this message instead of being recorded; later commands are accepted again.
  void FailCommandAt(std::size_t index, std::string message);
  // Called after each accepted command, on the thread of the walk.
  void OnCommand(std::function<void(const WordCommand&)> hook) { hook_ = std::move(hook); }
  // Called on entering AttachRunning ("AttachRunning") and StartNew ("StartNew"), on the thread
  // of the work; an Abort meanwhile makes the call fail, as one in progress would.
  void OnConnect(std::function<void(const std::string&)> hook) { connectHook_ = std::move(hook); }

  // Whether a session says it still answers (WordSession::Renew): while the processor runs.
  void SetRenewable(bool renewable) { renewable_ = renewable; }

  // Contains answers false for this text.
  void LackText(std::string text) { lacking_.insert(std::move(text)); }
  // What TablesHolding gives, whatever it is asked; nullopt (the default): it cannot read.
  void SetTables(std::optional<std::vector<WordSession::CellRows>> tables) {
    tables_ = std::move(tables);
  }
  // Every text Contains was asked for, in order.
  const std::vector<std::string>& Searches() const { return searches_; }

  int Attaches() const { return attaches_; }
  int LeftLockLifts() const { return lifts_; }
  int Starts() const { return starts_; }
  int OpenSessions() const { return openSessions_; }
  int WalksBegun() const { return walksBegun_; }
  int WalksEnded() const { return walksEnded_; }
  // Whether a walk was ever begun inside another, or ended without one open.
  bool WalkBracketsBroken() const { return bracketsBroken_; }

  int Aborts() const { return aborts_.load(); }
  // Waits, at most `bound`, until Abort has been called `count` times in all.
  bool WaitForAborts(int count, std::chrono::milliseconds bound);

 private:
  class Session;

  void BeforeCall(const std::string& name);
  void AfterCommand();

  bool running_;
  bool renewable_ = false;
  std::optional<std::string> startFailure_;
  std::optional<std::size_t> failIndex_;
  std::string failMessage_;
  std::function<void(const WordCommand&)> hook_;
  std::function<void(const std::string&)> connectHook_;
  std::set<std::string> lacking_;
  std::optional<std::vector<WordSession::CellRows>> tables_;
  std::vector<std::string> searches_;
  std::atomic<bool> aborted_{false};
  std::atomic<int> aborts_{0};
  std::mutex abortMutex_;
  std::condition_variable abortSeen_;
  int attaches_ = 0;
  int lifts_ = 0;
  int starts_ = 0;
  int openSessions_ = 0;
  int walksBegun_ = 0;
  int walksEnded_ = 0;
  int walkDepth_ = 0;
  bool bracketsBroken_ = false;
};

// What a walk filled in: each search followed at once by an insert, as (placeholder, text).
std::vector<std::pair<std::string, std::string>> Fills(const std::vector<WordCommand>& commands);

}  // namespace karbex::test
