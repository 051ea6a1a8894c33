// The window runs its walks on a thread of their own, not the one that opened the template.
#include <gtest/gtest.h>

#include <exception>
#include <string>
#include <thread>

#include "export/export_results.h"
#include "export/template_paths.h"
#include "office_fixture.h"

namespace karbex::test {
namespace {

TEST(WalkThread, AWalkFromAnotherThreadFillsTheDocumentTheWindowOpened) {
  SharedOffice().AttachRunning()->FileNew(std::string(TemplatePath(1)));
  Worksheet sheet;
  sheet.SetText(field::SourceNumber, "№77");
  std::exception_ptr failure;
  std::thread walk([&] {
    try {
      ExportResults(SharedOffice(), sheet);
    } catch (...) {
      failure = std::current_exception();
    }
  });
  walk.join();
  EXPECT_FALSE(failure);
  const std::string text = SharedOffice().ActiveDocumentText();
  EXPECT_NE(text.find("№77"), std::string::npos);
  EXPECT_EQ(text.find("ist"), std::string::npos);
  SharedOffice().CloseActiveDocument();
}

}  // namespace
}  // namespace karbex::test
