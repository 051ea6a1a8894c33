#include "export/uno/libreoffice_processor.h"

#include <langinfo.h>
#include <locale.h>
#include <unistd.h>

#include <cstdlib>
#include <optional>
#include <string_view>
#include <system_error>
#include <thread>

#include "export/process/file_url.h"
#include "export/process/installation.h"
#include "export/process/messages.h"
#include "export/process/office_process.h"
#include "export/process/pipe_guard.h"
#include "export/process/profile_seed.h"
#include "export/process/template_location.h"
#include "export/process/temporary_folder.h"
#include "export/process/user_instance.h"
#include "export/uno/lock_lifter.h"
#include "export/uno/writer_session.h"

namespace karbex {

namespace {

// A brand-new profile makes the first start end with this code and ask to be started again.
constexpr int kRestartCode = 81;
constexpr int kMaxRestarts = 3;
// The pipe appears some 150 ms after the start; looked for often, it is found at once.
constexpr auto kPollInterval = std::chrono::milliseconds(3);
constexpr auto kShutdownGrace = std::chrono::seconds(10);
constexpr auto kKillGrace = std::chrono::seconds(3);

std::vector<std::string> SofficeArguments(const LibreOfficeOptions& options) {
  std::vector<std::string> args;
  if (!options.profileFolder.empty())
    args.push_back("-env:UserInstallation=" + FileUrl(options.profileFolder));
  if (options.headless) args.emplace_back("--headless");
  // A profile of our own has nothing to recover; the user's own keeps its recovery.
  if (!options.profileFolder.empty()) args.emplace_back("--norestore");
  args.emplace_back("--nologo");
  args.emplace_back("--nodefault");
  args.push_back("--accept=pipe,name=" + options.pipeName + ";urp;StarOffice.ComponentContext");
  return args;
}

// File names reach the instance as UTF-8 URLs and it turns them into names in its locale's
// character set. An instance of our own gets a UTF-8 locale when the inherited one has another.
std::vector<std::string> OwnInstanceEnvironment() {
  const locale_t inherited = newlocale(LC_CTYPE_MASK, "", static_cast<locale_t>(nullptr));
  const bool utf8 = inherited != static_cast<locale_t>(nullptr) &&
                    std::string_view(nl_langinfo_l(CODESET, inherited)) == "UTF-8";
  if (inherited != static_cast<locale_t>(nullptr)) freelocale(inherited);
  if (utf8) return {};
  return {"LC_ALL=C.UTF-8"};
}

// An instance of our own keeps its temporary files in its profile folder, so they go with it
// even when it is killed. Any other gets /tmp when TMPDIR names no usable folder: every save
// would fail otherwise.
std::vector<std::string> InstanceEnvironment(const LibreOfficeOptions& options) {
  if (!options.profileFolder.empty()) {
    auto env = OwnInstanceEnvironment();
    env.push_back("TMPDIR=" + (options.profileFolder / "tmp").string());
    return env;
  }
  if (const char* given = std::getenv("TMPDIR"); given != nullptr && TemporaryFolder() != given)
    return {"TMPDIR=" + TemporaryFolder().string()};
  return {};
}

}  // namespace

std::string DefaultPipeName() { return "karbex-" + std::to_string(geteuid()); }

std::filesystem::path DefaultSofficePath() {
  return std::filesystem::path(KARBEX_LO_PROGRAM_DIR) / "soffice";
}

struct LibreOfficeProcessor::Impl {
  explicit Impl(const LibreOfficeOptions& options)
      : state(std::make_shared<uno::WriterState>(
            uno::WriterState::Setup{options.pipeName, !options.profileFolder.empty(),
                                    options.limits, options.templateFolders, options.profileFolder,
                                    options.walkInOffice},
            // The sessions may outlive the processor; the process goes with the last of them.
            uno::WriterState::OwnInstance{[process = process] { return process->Started(); },
                                          [process = process] { process->KillNow(); }})) {
    // An instance of our own is killed past a deadline: its locks go with it.
    if (options.profileFolder.empty()) {
      lifter = std::make_shared<uno::LockLifter>(state->Config(), options.limits.leftLocks);
      state->OnLockLeft([weak = std::weak_ptr<uno::LockLifter>(lifter)] {
        if (const auto alive = weak.lock()) alive->Start();
      });
    }
  }

  // The instance this processor started; only this processor starts, waits for and ends it.
  const std::shared_ptr<OfficeProcess> process = std::make_shared<OfficeProcess>();
  const std::shared_ptr<uno::WriterState> state;
  bool launched = false;  // an instance of our own was started; its pipe is ours to remove
  std::optional<std::string> keptText;  // the main text at KeepActiveDocument
  // Before the state goes, so its thread ends first; none for an instance of our own.
  std::shared_ptr<uno::LockLifter> lifter;

  std::unique_ptr<uno::WriterSession> TryAttach() {
    auto remote = state->Bounded("подключение", state->Limits().call,
                                 [&] { return uno::Connect(state->PipeName()); });
    if (!remote.is()) return nullptr;
    return std::make_unique<uno::WriterSession>(remote, state);
  }
};

LibreOfficeProcessor::LibreOfficeProcessor(LibreOfficeOptions options)
    : options_(std::move(options)) {
  if (!IsValidPipeName(options_.pipeName))
    throw WordError(InvalidPipeNameMessage(options_.pipeName));
  if (options_.templateFolders.empty()) options_.templateFolders = DefaultTemplateFolders();
  impl_ = std::make_unique<Impl>(options_);
}

LibreOfficeProcessor::~LibreOfficeProcessor() {
  try {
    ShutDown();
  } catch (...) {
    // Nothing to tell anyone any more.
  }
}

bool LibreOfficeProcessor::InstanceRunning() {
  impl_->state->ThrowIfAborted();
  switch (CheckPipe(options_.pipeName)) {
    case PipeState::Foreign:
      throw WordError(ForeignPipeMessage(options_.pipeName));
    case PipeState::Ours:
      if (impl_->TryAttach()) return true;
      break;
    case PipeState::Absent:
      break;
  }
  return DefaultProfileInUse();
}

std::unique_ptr<WordSession> LibreOfficeProcessor::AttachRunning() {
  auto session = impl_->TryAttach();
  if (!session) throw WordError(std::string(kNotRunning));
  return session;
}

void LibreOfficeProcessor::CheckCanOpen(const std::string& templatePath) {
  // A missing program is StartNew's to report.
  if (!options_.headless && access(options_.soffice.c_str(), X_OK) == 0) {
    std::error_code error;
    const auto program = std::filesystem::weakly_canonical(options_.soffice, error);
    if (!InstallationShowsWindows((error ? options_.soffice : program).parent_path()))
      throw WordError(std::string(kNoWindows));
  }
  CheckedTemplate(templatePath, options_.templateFolders);
}

void LibreOfficeProcessor::Abort() noexcept { impl_->state->Abort(); }

void LibreOfficeProcessor::ClearAbort() noexcept { impl_->state->ClearAbort(); }

void LibreOfficeProcessor::LiftLeftLocks() noexcept {
  if (impl_->lifter) impl_->lifter->Start();
}

std::unique_ptr<WordSession> LibreOfficeProcessor::StartNew() {
  auto& state = *impl_->state;
  state.ThrowIfAborted();
  if (access(options_.soffice.c_str(), X_OK) != 0)
    throw WordError(NotInstalledMessage(options_.soffice));
  // An instance started beside a pipe held by someone else would wait for it forever.
  if (CheckPipe(options_.pipeName) == PipeState::Foreign)
    throw WordError(ForeignPipeMessage(options_.pipeName));
  const bool ours = state.Config().ownInstance;
  if (ours) {
    std::error_code error;
    std::filesystem::create_directories(options_.profileFolder / "tmp", error);
    if (error) throw WordError(StartFailedMessage(error.message()));
    SeedProfile(options_.profileFolder, options_.soffice);
  }
  const auto args = SofficeArguments(options_);
  auto env = InstanceEnvironment(options_);
  auto& process = *impl_->process;
  // An instance of our own skips the shell wrapper when that changes nothing it needs.
  const auto launcher = ours ? DirectLauncher(options_.soffice) : std::nullopt;
  const auto program = launcher ? launcher->program : options_.soffice;
  if (launcher) env.insert(env.end(), launcher->env.begin(), launcher->env.end());
  if (const auto failure = process.Launch(program, args, env, ours); !failure.empty())
    throw WordError(StartFailedMessage(failure));
  impl_->launched = ours;
  if (ours) process.CleanUpAfterProgram(options_.profileFolder, PipeSocketPath(options_.pipeName));

  const auto deadline = std::chrono::steady_clock::now() + options_.startTimeout;
  int restarts = 0;
  while (true) {
    if (auto session = impl_->TryAttach()) return session;
    if (const auto code = process.Poll()) {
      if (*code == kRestartCode && restarts < kMaxRestarts) {
        ++restarts;
        if (const auto failure = process.Launch(program, args, env, ours); !failure.empty())
          throw WordError(StartFailedMessage(failure));
        continue;
      }
      // Exit 0 without a pipe: the arguments went to an instance already running on the same
      // profile, which opens the pipe itself.
      if (*code != 0) throw WordError(ExitedAtStartMessage(*code));
    }
    if (std::chrono::steady_clock::now() >= deadline) {
      if (ours) process.Kill(kKillGrace);
      throw WordError(StartTimeoutMessage(options_.startTimeout));
    }
    std::this_thread::sleep_for(kPollInterval);
  }
}

void LibreOfficeProcessor::SaveActiveDocument(const std::filesystem::path& file) {
  auto session = impl_->TryAttach();
  if (!session) throw WordError(std::string(kNotRunning));
  session->SaveDocument(file);
}

void LibreOfficeProcessor::CloseActiveDocument() {
  auto session = impl_->TryAttach();
  if (!session) throw WordError(std::string(kNotRunning));
  session->CloseDocument();
}

void LibreOfficeProcessor::KeepActiveDocument() {
  auto session = impl_->TryAttach();
  if (!session) throw WordError(std::string(kNotRunning));
  impl_->keptText = session->KeepChanges();
}

bool LibreOfficeProcessor::RevertActiveDocument() {
  auto session = impl_->TryAttach();
  if (!session) throw WordError(std::string(kNotRunning));
  return session->RevertChanges(impl_->keptText);
}

std::string LibreOfficeProcessor::ActiveDocumentText() {
  auto session = impl_->TryAttach();
  if (!session) throw WordError(std::string(kNotRunning));
  return session->DocumentText();
}

void LibreOfficeProcessor::ShutDown() {
  auto& process = *impl_->process;
  if (!impl_->launched) return;
  if (process.Started() && !process.Poll()) {
    try {
      if (auto session = impl_->TryAttach()) session->TerminateOffice();
    } catch (const WordError&) {
      // Not answering any more: the signals below end it.
    }
    uno::Disconnect(options_.pipeName);
    if (!process.WaitFor(kShutdownGrace)) process.Kill(kKillGrace);
  }
  RemoveStalePipe(options_.pipeName);
  process.ReleaseCleanUp();
}

void LibreOfficeProcessor::EndNow() {
  if (!impl_->launched) return;
  uno::Disconnect(options_.pipeName);
  impl_->process->Kill(std::chrono::milliseconds(0));
  RemoveStalePipe(options_.pipeName);
  impl_->process->ReleaseCleanUp();
}

int LibreOfficeProcessor::StartedProcessId() {
  auto& process = *impl_->process;
  process.Poll();
  return process.Started() ? static_cast<int>(process.Pid()) : 0;
}

std::size_t LibreOfficeProcessor::WalksInOffice() const { return impl_->state->WalksInOffice(); }

std::unique_ptr<WordProcessor> MakeLibreOfficeProcessor(const LibreOfficeOptions& options) {
  return std::make_unique<LibreOfficeProcessor>(options);
}

}  // namespace karbex
