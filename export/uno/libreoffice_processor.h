// The word processor of this platform: LibreOffice Writer, driven over a UNO pipe. This header
// carries no UNO types, so the window's translation units may include it; with the save formats
// and the temporary folder it is all a user of the bridge needs.
//
// The threads of the bridge (export/process/, export/uno/), who starts each and who ends it:
// - the caller's thread (the window's walk thread, which RunOffThread joins; the command line's
//   main thread) makes every UNO call of a processor and its sessions, one at a time;
// - any thread may call LibreOfficeProcessor::Abort (the window's, on a close): it disposes the
//   connection, so the call in progress throws, and ends an instance of our own;
// - one watchdog thread per processor (watchdog.h), started by the first bounded call and
//   joined when the processor's state goes (the last session or the processor, whichever is
//   later); past a deadline it does what Abort does, without the abort;
// - the UNO runtime's reader and writer threads of each connection (uno_connection.h), ended by
//   the disposal of the connection or by the program's end, never joined by us;
// - the supervisor's forking thread (supervisor.h), detached, alive as long as the program, so
//   a child's parent-death signal follows the program and not a walk's thread; and one detached
//   waiting thread per child, which ends with the child;
// - one lock lifter thread per processor on the user's instance (lock_lifter.h), started by a
//   walk that left a lock on a document's views or by LiftLeftLocks, ending by itself within its
//   bound and joined when the processor goes.
#pragma once

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "export/process/save_format.h"
#include "export/process/temporary_folder.h"
#include "export/uno/call_limits.h"
#include "export/word_session.h"

namespace karbex {

// "karbex-" and the user id: one pipe per user, so the window finds the instance it started.
std::string DefaultPipeName();
std::filesystem::path DefaultSofficePath();

struct LibreOfficeOptions {
  // Letters, digits, '-' and '_' only: the name goes into a UNO connection string.
  std::string pipeName = DefaultPipeName();
  std::filesystem::path soffice = DefaultSofficePath();
  bool headless = false;
  // A profile of our own (-env:UserInstallation); empty means the user's own profile. Only an
  // instance on a profile of our own can never be one the user works in, so only such an
  // instance is ever shut down by this program.
  std::filesystem::path profileFolder;
  std::chrono::milliseconds startTimeout{30000};
  // Past these an instance counts as not answering: the call fails, the connection is
  // dropped and an instance on a profile of our own is killed.
  CallLimits limits;
  // The fill steps of a walk run inside the instance as one call (a routine lent to its
  // application Basic for the walk); with false, or where the instance refuses to run it, each
  // command goes over the pipe.
  bool walkInOffice = true;
  // Where the fixed "C:\Karbex\" template paths are looked up, in order.
  std::vector<std::filesystem::path> templateFolders;
};

class LibreOfficeProcessor : public WordProcessor {
 public:
  // Empty templateFolders take DefaultTemplateFolders(). Throws WordError for a bad pipe name.
  explicit LibreOfficeProcessor(LibreOfficeOptions options = {});
  // Shuts down the instance it started on a profile of its own; leaves any other running.
  ~LibreOfficeProcessor() override;

  // Also true for an instance the user started on the default profile, which this processor
  // never attaches to. Throws WordError for a pipe held by someone else or an instance of ours
  // that does not answer.
  bool InstanceRunning() override;
  std::unique_ptr<WordSession> AttachRunning() override;
  // The template's checks of FileNew, done before anything is started; and, for an instance
  // meant to be seen (not headless), an installation that can show a window.
  void CheckCanOpen(const std::string& templatePath) override;
  // Starts nothing when the pipe is held by someone else. An instance on a profile of our own
  // dies with the program, however the program ends; its profile and socket go with it.
  std::unique_ptr<WordSession> StartNew() override;
  void Abort() noexcept override;
  void ClearAbort() noexcept override;
  // On the user's instance only; an instance of our own is killed past a deadline.
  void LiftLeftLocks() noexcept override;

  // On the active document of the instance on the pipe. The format follows the extension
  // (.odt, .fodt, .doc, .docx, .pdf); a template this processor opened is never written.
  void SaveActiveDocument(const std::filesystem::path& file);
  void CloseActiveDocument();
  // The main text with its tables, paragraphs and cells separated by '\n'.
  std::string ActiveDocumentText();
  // The active document's changes from here on are kept as one, which RevertActiveDocument
  // takes back: a further report from the same template needs no new document.
  void KeepActiveDocument();
  // The active document as it was at KeepActiveDocument; false when Writer cannot give it back
  // whole (the document is then to be closed).
  bool RevertActiveDocument();

  // Closes every document and ends the instance this processor started, when that instance
  // runs on a profile of its own; does nothing otherwise.
  void ShutDown();
  // Ends the instance this processor started on a profile of its own at once, without closing
  // anything (a report saved is already in its place): SIGKILL to its group, its pipe and
  // single-instance socket removed. Does nothing otherwise.
  void EndNow();
  // The process this processor started and that still runs, or 0.
  int StartedProcessId();

  // How many walks ran their fill steps inside the instance.
  std::size_t WalksInOffice() const;

  const LibreOfficeOptions& Options() const { return options_; }

 private:
  struct Impl;
  LibreOfficeOptions options_;
  std::unique_ptr<Impl> impl_;
};

std::unique_ptr<WordProcessor> MakeLibreOfficeProcessor(const LibreOfficeOptions& options = {});

}  // namespace karbex
