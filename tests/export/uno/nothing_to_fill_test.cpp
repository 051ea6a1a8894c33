// A walk into a document without its first placeholder would only pile every value up at the
// start of the document: it is refused, and the document stays as it was.
#include <gtest/gtest.h>

#include <string>

#include "export/application_number.h"
#include "export/export_results.h"
#include "export/template_paths.h"
#include "office_fixture.h"

namespace karbex::test {
namespace {

using Export = void (*)(WordProcessor&, const Worksheet&, const WalkProgress&);

void ExpectRefused(Export run, const Worksheet& sheet, const std::string& message) {
  const std::string before = SharedOffice().ActiveDocumentText();
  EXPECT_EQ(ErrorOf<WordError>([&] { run(SharedOffice(), sheet, {}); }), message);
  EXPECT_EQ(SharedOffice().ActiveDocumentText(), before);
}

const std::string kNoIst =
    "В активном документе не найдено место для данных («ist»). Ничего не записано.";
const std::string kNoPr =
    "В активном документе не найдено место для данных («pr»). Ничего не записано.";

// The second press of each export button finds every placeholder already filled.
TEST(NothingToFill, SecondExportAfterACompleteOneIsRefused) {
  SharedOffice().AttachRunning()->FileNew(std::string(TemplatePath(1)));
  Worksheet sheet;
  sheet.SetText(field::ApplicationNumber, "12");
  ExportApplicationNumber(SharedOffice(), sheet);
  ExportResults(SharedOffice(), sheet);
  ExpectRefused(&ExportApplicationNumber, sheet, kNoPr);
  ExpectRefused(&ExportResults, sheet, kNoIst);
  SharedOffice().CloseActiveDocument();
}

TEST(NothingToFill, DocumentsWithoutAPlaceForTheFirstValueAreRefused) {
  const struct {
    const char* name;
    const char* file;
    std::string content;
  } cases[] = {
      {"plain text as the template", "plain.txt", "Справка о выбросах\nБез мест для данных\n"},
      // Writer's search runs on into the header; only the main text counts.
      {"placeholders only in the header", "header-only.fodt",
       FlatDocument("<text:p>Справка</text:p>", "<text:p>ist pr</text:p>")},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    SharedOffice().AttachRunning()->FileNew(WriteFile(c.file, c.content).string());
    Worksheet sheet;
    ExpectRefused(&ExportResults, sheet, kNoIst);
    ExpectRefused(&ExportApplicationNumber, sheet, kNoPr);
    SharedOffice().CloseActiveDocument();
  }
}

}  // namespace
}  // namespace karbex::test
