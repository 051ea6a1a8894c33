// An instance that stops answering (SIGSTOP) costs one bounded error, never a hang: the call's
// deadline passes, an instance of our own is killed and reaped, and the program goes on.
#include <gtest/gtest.h>
#include <signal.h>

#include <chrono>
#include <filesystem>
#include <random>
#include <string>
#include <thread>

#include "export/export_results.h"
#include "export/open_template.h"
#include "export/process/messages.h"
#include "export/process/pipe_guard.h"
#include "export/template_paths.h"
#include "office_fixture.h"
#include "tests/support/recording_messenger.h"

namespace karbex::test {
namespace {

using std::chrono::milliseconds;
using std::chrono::seconds;
using Clock = std::chrono::steady_clock;

constexpr std::string_view kNotAnswering = "LibreOffice не отвечает";

LibreOfficeOptions Impatient(const std::string& tag) {
  auto options = PrivateOfficeOptions(tag);
  options.limits.call = seconds(3);
  options.limits.load = seconds(4);
  return options;
}

// The instance is stopped; a stopped process can still be killed.
void Stop(LibreOfficeProcessor& office) {
  const int bin = SofficeBinOf(office.StartedProcessId());
  ASSERT_NE(bin, 0);
  ASSERT_TRUE(StopAllThreads(bin));
}

void ExpectGoneAndReaped(LibreOfficeProcessor& office, int group) {
  EXPECT_TRUE(Eventually([&] { return ProcessGroup(group).empty(); }, seconds(5)));
  EXPECT_TRUE(Eventually([&] { return ZombieChildren().empty(); }, seconds(5)));
  EXPECT_EQ(office.StartedProcessId(), 0);
}

TEST(StoppedInstance, AWalkEndsInTheErrorWithinTheCallDeadline) {
  LibreOfficeProcessor office(Impatient("stopped-walk"));
  office.StartNew()->FileNew(std::string(TemplatePath(5)));
  const int group = office.StartedProcessId();
  Worksheet sheet;
  RecordingMessenger messenger;
  InterruptingProcessor stopping(office, 252, [&] { Stop(office); });
  const auto start = Clock::now();
  EXPECT_FALSE(RunGuarded(messenger, [&] { ExportResults(stopping, sheet); }));
  const auto took = Clock::now() - start;
  EXPECT_LT(took, seconds(10));
  EXPECT_TRUE(messenger.LastText().starts_with(kNotAnswering)) << messenger.LastText();
  EXPECT_NE(messenger.LastText().find("остановлен"), std::string::npos) << messenger.LastText();
  ExpectGoneAndReaped(office, group);

  // Afterwards nothing answers and nothing blocks.
  EXPECT_FALSE(RunGuarded(messenger, [&] { ExportResults(office, sheet); }));
  EXPECT_EQ(messenger.LastText(), WithFullStop(kNotRunning));
  office.ShutDown();
  EXPECT_EQ(CheckPipe(office.Options().pipeName), PipeState::Absent);
}

TEST(StoppedInstance, LoadingATemplateEndsInTheErrorWithinTheLoadDeadline) {
  LibreOfficeProcessor office(Impatient("stopped-load"));
  auto session = office.StartNew();
  const int group = office.StartedProcessId();
  Stop(office);
  const auto start = Clock::now();
  const std::string error =
      ErrorOf<WordError>([&] { session->FileNew(std::string(TemplatePath(1))); });
  EXPECT_TRUE(error.starts_with(kNotAnswering)) << error;
  EXPECT_NE(error.find("загрузка шаблона"), std::string::npos) << error;
  EXPECT_LT(Clock::now() - start, seconds(10));
  ExpectGoneAndReaped(office, group);
}

// The window's probe before "Открыть шаблон" meets an instance that holds the pipe but does not
// answer: an error, nothing started, and an instance not on a profile of ours is left alone.
TEST(StoppedInstance, OpenTemplateStartsNothingAndLeavesAnInstanceNotOfOursAlone) {
  LibreOfficeProcessor office(Impatient("stopped-probe"));
  office.StartNew();
  const int group = office.StartedProcessId();
  Stop(office);
  auto options = office.Options();
  options.profileFolder.clear();
  options.soffice = TestFolder() / "must-not-start";
  LibreOfficeProcessor window(options);
  Worksheet sheet;
  RecordingMessenger messenger;
  const auto start = Clock::now();
  EXPECT_FALSE(RunGuarded(messenger, [&] { OpenTemplate(window, sheet, messenger); }));
  EXPECT_LT(Clock::now() - start, seconds(10));
  EXPECT_EQ(messenger.shown.size(), 1u);
  EXPECT_TRUE(messenger.LastText().starts_with(kNotAnswering)) << messenger.LastText();
  EXPECT_EQ(messenger.LastText().find("остановлен"), std::string::npos) << messenger.LastText();
  EXPECT_FALSE(ProcessGroup(group).empty());
  kill(SofficeBinOf(group), SIGCONT);
  office.ShutDown();
  ExpectGoneAndReaped(office, group);
}

// Abort from another thread ends a call that would otherwise wait for its (long) deadline, and
// every later call fails at once.
TEST(StoppedInstance, AbortFromAnotherThreadEndsTheCallAtOnce) {
  auto options = PrivateOfficeOptions("aborted");
  LibreOfficeProcessor office(options);
  auto session = office.StartNew();
  session->FileNew(std::string(TemplatePath(1)));
  const int group = office.StartedProcessId();
  Stop(office);
  // The call is in progress once its request waits, unread, at the stopped instance.
  const auto socket = PipeSocketPath(options.pipeName);
  const auto before = UnreadBytesAt(socket);
  ASSERT_TRUE(before.has_value());
  bool sent = false;
  std::thread aborter([&] {
    sent = Eventually([&] { return UnreadBytesAt(socket).value_or(0) > *before; }, seconds(30));
    office.Abort();
  });
  const auto start = Clock::now();
  EXPECT_EQ(ErrorOf<WordError>([&] { session->EditFind("ist"); }), kAborted);
  aborter.join();
  EXPECT_LT(Clock::now() - start, seconds(5));
  EXPECT_TRUE(sent) << "the call never reached the instance";
  EXPECT_EQ(ErrorOf<WordError>([&] { office.AttachRunning(); }), kAborted);
  ExpectGoneAndReaped(office, group);
}

// The window's case: a close aborts the walk, the user then keeps the window. The abort ended
// that work only: the user's instance, never killed, takes the next export as ever.
TEST(AbortedWalk, TheNextWorkAfterItGoesOn) {
  auto options = SharedOffice().Options();
  options.profileFolder.clear();
  LibreOfficeProcessor window(options);
  window.AttachRunning()->FileNew(std::string(TemplatePath(1)));
  window.Abort();
  EXPECT_EQ(ErrorOf<WordError>([&] { window.AttachRunning(); }), kAborted);
  window.ClearAbort();
  Worksheet sheet;
  EXPECT_NO_THROW(ExportResults(window, sheet));
  SharedOffice().CloseActiveDocument();
}

// Random bytes kept LibreOffice's type detection busy for minutes: refused before loading.
TEST(RandomBytesTemplate, IsRefusedAtOnceAndTheInstanceStaysUsable) {
  std::string bytes(3 * 1024 * 1024, '\0');
  std::mt19937 random(7);
  for (auto& b : bytes) b = static_cast<char>(random());
  const auto file = WriteFile("random.dot", bytes);
  const auto start = Clock::now();
  EXPECT_EQ(ErrorOf<WordError>([&] { SharedOffice().AttachRunning()->FileNew(file.string()); }),
            TemplateNotOpenedMessage(file.string(), "это не текстовый документ."));
  EXPECT_LT(Clock::now() - start, seconds(2));
  EXPECT_THROW(SharedOffice().ActiveDocumentText(), WordError);
}

}  // namespace
}  // namespace karbex::test
