#include "tests/support/scripted_word_processor.h"

#include <utility>

namespace karbex::test {

class ScriptedWordProcessor::Session : public WordSession {
 public:
  Session(ScriptedWordProcessor& owner, std::unique_ptr<WordSession> inner)
      : owner_(owner), inner_(std::move(inner)) {
    ++owner_.openSessions_;
  }
  ~Session() override { --owner_.openSessions_; }
  Session(const Session&) = delete;
  Session& operator=(const Session&) = delete;

  void FileNew(const std::string& templatePath) override {
    Command("FileNew", [&] { inner_->FileNew(templatePath); });
  }
  void AppMaximize() override {
    Command("AppMaximize", [&] { inner_->AppMaximize(); });
  }
  void AppShow() override {
    Command("AppShow", [&] { inner_->AppShow(); });
  }
  void StartOfDocument() override {
    Command("StartOfDocument", [&] { inner_->StartOfDocument(); });
  }
  void EditFind(const std::string& text) override {
    Command("EditFind", [&] { inner_->EditFind(text); });
  }
  void Insert(const std::string& text) override {
    Command("Insert", [&] { inner_->Insert(text); });
  }
  bool Contains(const std::string& text) override {
    if (owner_.aborted_) throw WordError("Contains aborted");
    owner_.searches_.push_back(text);
    return !owner_.lacking_.contains(text) && inner_->Contains(text);
  }
  std::optional<std::vector<CellRows>> TablesHolding(const std::string&,
                                                     const std::string&) override {
    if (owner_.aborted_) throw WordError("TablesHolding aborted");
    return owner_.tables_;
  }
  bool Renew() override { return owner_.renewable_ && owner_.running_ && !owner_.aborted_; }
  void BeginWalk(std::size_t steps) override {
    ++owner_.walksBegun_;
    if (owner_.walkDepth_++ != 0) owner_.bracketsBroken_ = true;
    inner_->BeginWalk(steps);
  }
  void EndWalk() override {
    ++owner_.walksEnded_;
    if (owner_.walkDepth_-- != 1) owner_.bracketsBroken_ = true;
    inner_->EndWalk();
  }

 private:
  template <typename F>
  void Command(const std::string& name, F&& send) {
    owner_.BeforeCall(name);
    send();
    owner_.AfterCommand();
  }

  ScriptedWordProcessor& owner_;
  std::unique_ptr<WordSession> inner_;
};

std::unique_ptr<WordSession> ScriptedWordProcessor::AttachRunning() {
  if (connectHook_) connectHook_("AttachRunning");
  if (aborted_) throw WordError("AttachRunning aborted");
  if (!running_) throw WordError("The word processor is not running");
  ++attaches_;
  return std::make_unique<Session>(*this, RecordingProcessor::AttachRunning());
}

std::unique_ptr<WordSession> ScriptedWordProcessor::StartNew() {
  if (connectHook_) connectHook_("StartNew");
  if (aborted_) throw WordError("StartNew aborted");
  if (startFailure_) throw WordError(*startFailure_);
  running_ = true;
  ++starts_;
  return std::make_unique<Session>(*this, RecordingProcessor::StartNew());
}

void ScriptedWordProcessor::Abort() noexcept {
  {
    std::lock_guard lock(abortMutex_);
    aborted_ = true;
    ++aborts_;
  }
  abortSeen_.notify_all();
}

bool ScriptedWordProcessor::WaitForAborts(int count, std::chrono::milliseconds bound) {
  std::unique_lock lock(abortMutex_);
  return abortSeen_.wait_for(lock, bound, [&] { return aborts_ >= count; });
}

void ScriptedWordProcessor::FailCommandAt(std::size_t index, std::string message) {
  failIndex_ = index;
  failMessage_ = std::move(message);
}

void ScriptedWordProcessor::BeforeCall(const std::string& name) {
  if (aborted_) throw WordError("Command " + name + " aborted");
  if (failIndex_ && *failIndex_ == Commands().size()) {
    failIndex_.reset();
    throw WordError("Command " + name + " rejected: " + failMessage_);
  }
}

void ScriptedWordProcessor::AfterCommand() {
  if (hook_) hook_(Commands().back());
}

std::vector<std::pair<std::string, std::string>> Fills(const std::vector<WordCommand>& commands) {
  std::vector<std::pair<std::string, std::string>> fills;
  for (std::size_t i = 0; i + 1 < commands.size(); ++i) {
    if (commands[i].name == "EditFind" && commands[i + 1].name == "Insert")
      fills.emplace_back(*commands[i].argument, *commands[i + 1].argument);
  }
  return fills;
}

}  // namespace karbex::test
