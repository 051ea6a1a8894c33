#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>

#include <string>
#include <vector>

#include "export/export_results.h"
#include "export/open_template.h"
#include "export/process/messages.h"
#include "export/process/pipe_guard.h"
#include "export/template_paths.h"
#include "office_fixture.h"
#include "tests/support/recording_messenger.h"

namespace karbex::test {
namespace {

std::vector<std::string> Texts(const Worksheet& sheet) {
  std::vector<std::string> texts;
  for (FieldId id = 0; id < field::kCount; ++id) texts.push_back(sheet.Text(id));
  return texts;
}

// The instance the exports reach takes a new document from the template; nothing is started.
TEST(RunningInstance, OpeningATemplateMakesANewDocumentInIt) {
  const int instance = SharedOffice().StartedProcessId();
  RecordingMessenger messenger;
  Worksheet sheet;
  EXPECT_TRUE(RunGuarded(messenger, [&] { OpenTemplate(SharedOffice(), sheet, messenger); }));
  EXPECT_TRUE(messenger.shown.empty());
  EXPECT_EQ(SharedOffice().StartedProcessId(), instance);
  EXPECT_NE(SharedOffice().ActiveDocumentText().find("pr"), std::string::npos);
  SharedOffice().CloseActiveDocument();
}

TEST(MissingTemplate, FileNewSaysWhichAndWhereItLooked) {
  auto options = SharedOffice().Options();
  options.templateFolders = {TestFolder() / "no-templates-here"};
  LibreOfficeProcessor office(options);
  EXPECT_EQ(
      ErrorOf<WordError>([&] { office.AttachRunning()->FileNew(std::string(TemplatePath(3))); }),
      TemplateMissingMessage(TemplatePath(3), {TestFolder() / "no-templates-here/avto3.dot"}));
  EXPECT_THROW(SharedOffice().ActiveDocumentText(), WordError);
}

TEST(KilledInstance, TheWalkStopsWithTheErrorBoxAndTheProgramGoesOn) {
  LibreOfficeProcessor office(PrivateOfficeOptions("killed"));
  office.StartNew()->FileNew(std::string(TemplatePath(5)));
  ASSERT_NE(office.StartedProcessId(), 0);

  Worksheet sheet;
  sheet.SetText(field::SourceNumber, "77");
  const auto texts = Texts(sheet);
  RecordingMessenger messenger;
  InterruptingProcessor killing(office, 400, [&] { kill(-office.StartedProcessId(), SIGKILL); });
  EXPECT_FALSE(RunGuarded(messenger, [&] { ExportResults(killing, sheet); }));
  ASSERT_EQ(messenger.shown.size(), 1u);
  EXPECT_EQ(messenger.shown[0].kind, MessageKind::Error);
  EXPECT_EQ(messenger.shown[0].text, kConnectionLost);
  EXPECT_EQ(Texts(sheet), texts);
  // Its launcher is reaped at once, not at the next call into the processor.
  EXPECT_TRUE(Eventually([] { return ZombieChildren().empty(); }, std::chrono::seconds(5)));

  // The next export finds nothing running and says so; the dead instance is reaped.
  EXPECT_FALSE(RunGuarded(messenger, [&] { ExportResults(office, sheet); }));
  ASSERT_EQ(messenger.shown.size(), 2u);
  EXPECT_EQ(messenger.shown[1].text, WithFullStop(kNotRunning));
  office.ShutDown();
  EXPECT_EQ(office.StartedProcessId(), 0);
  EXPECT_EQ(CheckPipe(office.Options().pipeName), PipeState::Absent);
}

TEST(PipeSocket, NoOtherUserCanConnectWhateverTheUmask) {
  const mode_t saved = umask(0);
  LibreOfficeProcessor office(PrivateOfficeOptions("umask"));
  office.StartNew();
  umask(saved);
  struct stat info {};
  ASSERT_EQ(lstat(PipeSocketPath(office.Options().pipeName).c_str(), &info), 0);
  EXPECT_TRUE(S_ISSOCK(info.st_mode));
  EXPECT_EQ(info.st_mode & (S_IWGRP | S_IWOTH), 0u) << std::oct << info.st_mode;
  office.ShutDown();
  EXPECT_EQ(office.StartedProcessId(), 0);
}

}  // namespace
}  // namespace karbex::test
