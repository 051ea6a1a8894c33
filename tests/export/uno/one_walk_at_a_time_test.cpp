// Two walks into one instance at once would interleave their values in one document: the second
// fails at its start with the message, having changed nothing.
#include <gtest/gtest.h>

#include <future>
#include <string>

#include "export/export_results.h"
#include "export/process/messages.h"
#include "export/template_paths.h"
#include "office_fixture.h"
#include "tests/support/recording_messenger.h"

namespace karbex::test {
namespace {

TEST(OneWalkAtATime, ASecondWalkIntoTheSameInstanceIsRefusedAndSendsNothing) {
  Worksheet sheet;
  sheet.SetText(field::SourceNumber, "77");
  // What one walk alone makes of the template.
  SharedOffice().AttachRunning()->FileNew(std::string(TemplatePath(1)));
  ExportResults(SharedOffice(), sheet);
  const std::string alone = SharedOffice().ActiveDocumentText();
  SharedOffice().CloseActiveDocument();

  SharedOffice().AttachRunning()->FileNew(std::string(TemplatePath(1)));
  LibreOfficeProcessor otherWindow(SharedOffice().Options());
  RecordingMessenger first;
  RecordingMessenger second;
  bool secondResult = true;
  const auto whileTheFirstRuns = [&](std::size_t done, std::size_t) {
    if (done != 0) return;
    // On another thread, as a second window's walk would be.
    secondResult = std::async(std::launch::async, [&] {
                     return RunGuarded(second, [&] { ExportResults(otherWindow, sheet); });
                   }).get();
  };
  EXPECT_TRUE(RunGuarded(first, [&] { ExportResults(SharedOffice(), sheet, whileTheFirstRuns); }));
  EXPECT_TRUE(first.shown.empty());
  EXPECT_FALSE(secondResult);
  EXPECT_EQ(second.Texts(), std::vector<std::string>{std::string(kExportBusy)});
  EXPECT_EQ(SharedOffice().ActiveDocumentText(), alone);

  // Once the first has ended, the next walk runs.
  SharedOffice().CloseActiveDocument();
  SharedOffice().AttachRunning()->FileNew(std::string(TemplatePath(1)));
  EXPECT_TRUE(RunGuarded(second, [&] { ExportResults(otherWindow, sheet); }));
  EXPECT_EQ(SharedOffice().ActiveDocumentText(), alone);
  SharedOffice().CloseActiveDocument();
}

}  // namespace
}  // namespace karbex::test
