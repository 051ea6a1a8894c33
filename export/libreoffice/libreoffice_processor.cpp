#include "export/libreoffice/libreoffice_processor.h"

#include <langinfo.h>
#include <locale.h>
#include <unistd.h>

#include <string_view>
#include <system_error>
#include <thread>

#include "export/libreoffice/file_url.h"
#include "export/libreoffice/messages.h"
#include "export/libreoffice/office_process.h"
#include "export/libreoffice/pipe_guard.h"
#include "export/libreoffice/profile_seed.h"
#include "export/libreoffice/template_location.h"
#include "export/libreoffice/writer_session.h"

namespace karbex {

namespace {

// A brand-new profile makes the first start end with this code and ask to be started again.
constexpr int kRestartCode = 81;
constexpr int kMaxRestarts = 3;
constexpr auto kPollInterval = std::chrono::milliseconds(50);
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

}  // namespace

std::string DefaultPipeName() { return "karbex-" + std::to_string(geteuid()); }

std::filesystem::path DefaultSofficePath() {
  return std::filesystem::path(KARBEX_LO_PROGRAM_DIR) / "soffice";
}

struct LibreOfficeProcessor::Impl {
  std::shared_ptr<uno::WriterState> state = std::make_shared<uno::WriterState>();
  OfficeProcess process;

  std::unique_ptr<uno::WriterSession> TryAttach(const std::string& pipeName) {
    auto remote = uno::Connect(pipeName);
    if (!remote.is()) return nullptr;
    return std::make_unique<uno::WriterSession>(remote, state);
  }
};

LibreOfficeProcessor::LibreOfficeProcessor(LibreOfficeOptions options)
    : options_(std::move(options)), impl_(std::make_unique<Impl>()) {
  if (!IsValidPipeName(options_.pipeName))
    throw WordError(InvalidPipeNameMessage(options_.pipeName));
  if (options_.templateFolders.empty()) options_.templateFolders = DefaultTemplateFolders();
  impl_->state->templateFolders = options_.templateFolders;
  impl_->state->walkInOffice = options_.walkInOffice && !options_.profileFolder.empty();
}

LibreOfficeProcessor::~LibreOfficeProcessor() {
  try {
    ShutDown();
  } catch (...) {
    // Nothing to tell anyone any more.
  }
}

std::unique_ptr<WordSession> LibreOfficeProcessor::AttachRunning() {
  auto session = impl_->TryAttach(options_.pipeName);
  if (!session) throw WordError(std::string(kNotRunning));
  return session;
}

std::unique_ptr<WordSession> LibreOfficeProcessor::StartNew() {
  if (access(options_.soffice.c_str(), X_OK) != 0)
    throw WordError(NotInstalledMessage(options_.soffice));
  const bool ours = !options_.profileFolder.empty();
  if (ours) {
    std::error_code error;
    std::filesystem::create_directories(options_.profileFolder, error);
    if (error) throw WordError(StartFailedMessage(error.message()));
    SeedProfile(options_.profileFolder, options_.soffice);
  }
  const auto args = SofficeArguments(options_);
  const auto env = ours ? OwnInstanceEnvironment() : std::vector<std::string>();
  if (const auto failure = impl_->process.Launch(options_.soffice, args, env); !failure.empty())
    throw WordError(StartFailedMessage(failure));
  if (ours) impl_->process.EndWithProgram();

  const auto deadline = std::chrono::steady_clock::now() + options_.startTimeout;
  int restarts = 0;
  while (true) {
    if (auto session = impl_->TryAttach(options_.pipeName)) return session;
    if (const auto code = impl_->process.Poll()) {
      if (*code == kRestartCode && restarts < kMaxRestarts) {
        ++restarts;
        if (const auto failure = impl_->process.Launch(options_.soffice, args, env);
            !failure.empty())
          throw WordError(StartFailedMessage(failure));
        if (ours) impl_->process.EndWithProgram();
        continue;
      }
      // Exit 0 without a pipe: the arguments went to an instance already running on the same
      // profile, which opens the pipe itself.
      if (*code != 0) throw WordError(ExitedAtStartMessage(*code));
    }
    if (std::chrono::steady_clock::now() >= deadline) {
      if (ours) impl_->process.Kill(kKillGrace);
      throw WordError(StartTimeoutMessage(options_.startTimeout));
    }
    std::this_thread::sleep_for(kPollInterval);
  }
}

void LibreOfficeProcessor::SaveActiveDocument(const std::filesystem::path& file) {
  auto session = impl_->TryAttach(options_.pipeName);
  if (!session) throw WordError(std::string(kNotRunning));
  session->SaveDocument(file);
}

void LibreOfficeProcessor::CloseActiveDocument() {
  auto session = impl_->TryAttach(options_.pipeName);
  if (!session) throw WordError(std::string(kNotRunning));
  session->CloseDocument();
}

std::string LibreOfficeProcessor::ActiveDocumentText() {
  auto session = impl_->TryAttach(options_.pipeName);
  if (!session) throw WordError(std::string(kNotRunning));
  return session->DocumentText();
}

void LibreOfficeProcessor::ShutDown() {
  if (options_.profileFolder.empty() || !impl_->process.Started()) return;
  if (impl_->process.Poll()) {
    RemoveStalePipe(options_.pipeName);
    return;
  }
  try {
    if (auto session = impl_->TryAttach(options_.pipeName)) session->TerminateOffice();
  } catch (const WordError&) {
    // Not answering any more: the signals below end it.
  }
  uno::Disconnect(options_.pipeName);
  if (!impl_->process.WaitFor(kShutdownGrace)) impl_->process.Kill(kKillGrace);
  RemoveStalePipe(options_.pipeName);
}

int LibreOfficeProcessor::StartedProcessId() {
  impl_->process.Poll();
  return impl_->process.Started() ? static_cast<int>(impl_->process.Pid()) : 0;
}

std::size_t LibreOfficeProcessor::WalksInOffice() const { return impl_->state->walksInOffice; }

std::unique_ptr<WordProcessor> MakeLibreOfficeProcessor(const LibreOfficeOptions& options) {
  return std::make_unique<LibreOfficeProcessor>(options);
}

}  // namespace karbex
