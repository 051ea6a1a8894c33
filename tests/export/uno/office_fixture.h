// One headless LibreOffice for the whole test program, on a profile and pipe of its own and
// always shut down; plus the helpers the bridge tests share.
#pragma once

#include <chrono>
#include <com/sun/star/script/XLibraryContainer.hpp>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "export/uno/libreoffice_processor.h"
#include "tests/support/error_of.h"

namespace karbex::test {

// The shared instance; started before the first test, shut down after the last.
LibreOfficeProcessor& SharedOffice();

// Options for an instance of a test's own: private profile under the test folder, own pipe.
LibreOfficeOptions PrivateOfficeOptions(const std::string& tag);

// A fresh folder for this test program, removed at its end.
std::filesystem::path TestFolder();
std::filesystem::path WriteFile(const std::string& name, std::string_view content);
std::string ReadFile(const std::filesystem::path& path);

// A flat ODF text document: `body` goes into office:text, `header` into the page header.
std::string FlatDocument(std::string_view body, std::string_view header = {},
                         std::string_view footer = {});

// Processes of the process group that still hold their files, from /proc.
std::vector<int> ProcessGroup(int group);
// The soffice.bin in the group, or 0.
int SofficeBinOf(int group);
// Children of this test program that have ended but were never reaped.
std::vector<int> ZombieChildren();
// SIGSTOP to the process, and whether all its threads stopped within seconds: one still running
// could answer a call.
bool StopAllThreads(int pid);
// Bytes sent to the sockets that accepted connections on the pipe socket `path` and not yet
// read there (the sockets' receive queues, from the kernel's socket diagnostics); nullopt when
// they cannot be read.
std::optional<std::size_t> UnreadBytesAt(const std::filesystem::path& path);
// The instance's application Basic, as any other program of the user reaches it over UNO.
::com::sun::star::uno::Reference<::com::sun::star::script::XLibraryContainer> ApplicationBasic(
    LibreOfficeProcessor& office);
// Polls the condition every 50 ms until it holds or the time is up.
bool Eventually(const std::function<bool()>& condition, std::chrono::milliseconds within);

// Forwards every command to the office and runs `action` once, right after the command number
// `after` (counted from 1) has returned.
class InterruptingProcessor : public WordProcessor {
 public:
  InterruptingProcessor(LibreOfficeProcessor& office, int after, std::function<void()> action)
      : office_(office), left_(after), action_(std::move(action)) {}
  std::unique_ptr<WordSession> AttachRunning() override;
  std::unique_ptr<WordSession> StartNew() override { return office_.StartNew(); }

 private:
  class Session;
  LibreOfficeProcessor& office_;
  int left_;
  std::function<void()> action_;
};

using Steps = std::vector<std::pair<std::string, std::string>>;

// What a walk of the steps does to a main text, by the rules of the plain search: the next
// occurrence after the insertion point, any letter case; a placeholder not found leaves the
// selection where it was. `missing` collects the placeholders not found.
std::string WalkText(std::string text, const Steps& steps, std::vector<std::string>* missing);

}  // namespace karbex::test
