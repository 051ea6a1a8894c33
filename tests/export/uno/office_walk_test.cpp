// The walk inside the instance against the walk over the pipe, on the same instance: both leave
// the same document, byte for byte, on every template and on documents built to trip the search.
#include <gtest/gtest.h>
#include <signal.h>

#include <algorithm>
#include <com/sun/star/frame/Desktop.hpp>
#include <com/sun/star/frame/XModel.hpp>
#include <com/sun/star/script/XLibraryContainer.hpp>
#include <com/sun/star/text/XTextDocument.hpp>
#include <com/sun/star/text/XTextRangeCompare.hpp>
#include <com/sun/star/text/XTextViewCursorSupplier.hpp>
#include <filesystem>
#include <fstream>
#include <functional>
#include <regex>
#include <string>
#include <thread>
#include <vector>

#include "export/application_number.h"
#include "export/cover.h"
#include "export/export_results.h"
#include "export/process/messages.h"
#include "export/results_placeholders.h"
#include "export/template_paths.h"
#include "export/uno/uno_connection.h"
#include "export/uno/writer_session.h"
#include "export/walk.h"
#include "office_fixture.h"

namespace karbex::test {
namespace {

namespace css = ::com::sun::star;
using css::uno::Reference;

// Every field a text of its own, so a value put in the wrong place shows.
void MarkEveryField(Worksheet& sheet, int choice) {
  for (FieldId id = 0; id < field::kCount; ++id) {
    if (id != field::TransportKindChoice) sheet.SetText(id, "Ы" + std::to_string(id));
  }
  sheet.SetText(field::TemplateChoice, std::to_string(choice));
  sheet.SetText(field::ApplicationNumber, "");
}

// A table opens the text; placeholders in a field's text, headers, footers, a frame and a note
// count as not found, two of them in a row; one placeholder is there twice, one not at all.
const std::string kTricky = R"(<table:table table:name="First"><table:table-column/>
<table:table-row><table:table-cell><text:p>top a1 and a2</text:p></table:table-cell></table:table-row>
</table:table><text:p>drop <text:drop-down text:name="d"><text:label text:value="a3"/>a3</text:drop-down>
y <text:placeholder text:placeholder-type="text">a4</text:placeholder> then A5 and a6 and a5
<text:note text:id="n1" text:note-class="footnote"><text:note-citation>1</text:note-citation>
<text:note-body><text:p>note a7</text:p></text:note-body></text:note> a8</text:p>
<text:p><draw:frame draw:name="F1" text:anchor-type="paragraph" svg:width="8cm" svg:height="4cm">
<draw:text-box><text:p>frame a9</text:p></draw:text-box></draw:frame>end a10</text:p>)";

const Steps kTrickySteps = {
    {"a1", "Ж1"},  {"a2", ""},     {"a3", "Ж3"},  {"a4", "Ж4"},  {"a5", "Ж5"},
    {"a6", "a5"},  {"a5", "Ж7"},   {"hd", "Ж8"},  {"a7", "Ж9"},  {"a8", "Ж10"},
    {"a9", "Ж11"}, {"a10", "Ж12"}, {"ft", "Ж13"}, {"zz", "Ж14"}, {"a1", "Ж15"},
};

// Each new document gets its own creation time, editing time and a random edit session id, and
// names its template relative to the folder it was saved in first; nothing else may differ.
std::string WithoutStamps(const std::string& xml) {
  static const std::regex stamps(
      "(<meta:creation-date>|<dc:date>|<meta:editing-duration>|config:name=\"Rsid(Root)?\" "
      "config:type=\"int\">)[^<]*"
      "|(officeooo:(paragraph-)?rsid=\")[^\"]*"
      "|(<meta:template [^>]*xlink:href=\")[^\"]*");
  return std::regex_replace(xml, stamps, "$1$3$5");
}

class OfficeWalk : public ::testing::Test {
 protected:
  OfficeWalk() : bridge_(BridgeOptions()), users_(UsersOptions()) {}

  static LibreOfficeOptions BridgeOptions() {
    auto options = SharedOffice().Options();
    options.walkInOffice = false;
    return options;
  }
  // The window's: it attaches to the user's own Writer, which it never ends.
  static LibreOfficeOptions UsersOptions() {
    auto options = SharedOffice().Options();
    options.profileFolder.clear();
    return options;
  }

  // A new document from the template, the walk, saved as flat ODF.
  std::string SavedAfter(LibreOfficeProcessor& office, const std::string& templatePath,
                         const std::function<void(LibreOfficeProcessor&)>& walk) {
    office.AttachRunning()->FileNew(templatePath);
    walk(office);
    const auto file = TestFolder() / "office-walk.fodt";
    office.SaveActiveDocument(file);
    office.CloseActiveDocument();
    return ReadFile(file);
  }

  // Inside the instance from an instance of the program's own and from the user's, and over
  // the pipe: one document.
  void ExpectSameBothWays(const std::string& templatePath,
                          const std::function<void(LibreOfficeProcessor&)>& walk) {
    const std::string overThePipe = SavedAfter(bridge_, templatePath, walk);
    EXPECT_EQ(bridge_.WalksInOffice(), 0u);
    ASSERT_FALSE(overThePipe.empty());
    for (LibreOfficeProcessor* office : {&SharedOffice(), &users_}) {
      SCOPED_TRACE(office == &users_ ? "the user's instance" : "an instance of our own");
      const auto before = office->WalksInOffice();
      const std::string inOffice = SavedAfter(*office, templatePath, walk);
      EXPECT_GT(office->WalksInOffice(), before) << "the walk did not run in the instance";
      EXPECT_TRUE(WithoutStamps(inOffice) == WithoutStamps(overThePipe))
          << "the walks left different documents";
    }
  }

  LibreOfficeProcessor bridge_;  // the shared instance, every command over the pipe
  LibreOfficeProcessor users_;   // the shared instance as the window sees the user's
};

TEST_F(OfficeWalk, SameDocumentOnEveryTemplate) {
  for (int choice = 1; choice <= 5; ++choice) {
    SCOPED_TRACE(choice);
    Worksheet sheet;
    MarkEveryField(sheet, choice);
    ExpectSameBothWays(std::string(TemplatePath(choice)), [&](LibreOfficeProcessor& office) {
      ExportApplicationNumber(office, sheet);
      ExportResults(office, sheet);
    });
  }
}

TEST_F(OfficeWalk, SameDocumentWhereTheSearchMustNotCount) {
  const auto file = WriteFile(
      "tricky.fodt", FlatDocument(kTricky, "<text:p>head hd</text:p>", "<text:p>foot ft</text:p>"));
  const auto walk = [](LibreOfficeProcessor& office) {
    SendWalk(*office.AttachRunning(), kTrickySteps.size(),
             [](std::size_t i) {
               return WalkStep{kTrickySteps[i].first, kTrickySteps[i].second};
             },
             {});
  };
  ExpectSameBothWays(file.string(), walk);

  // And what both did, spelled out.
  SharedOffice().AttachRunning()->FileNew(file.string());
  walk(SharedOffice());
  const std::string text = SharedOffice().ActiveDocumentText();
  SharedOffice().CloseActiveDocument();
  EXPECT_NE(text.find("top Ж1 and  Ж3Ж4"), std::string::npos) << text;
  EXPECT_NE(text.find("then Ж5 and a5 and Ж7Ж8Ж9"), std::string::npos) << text;
  EXPECT_NE(text.find("Ж10"), std::string::npos) << text;
  EXPECT_NE(text.find("end Ж12Ж13Ж14Ж15"), std::string::npos) << text;
}

// What the checks before a walk ask of the document, answered from one look of the lent
// routine, is what the searches over the pipe answer: on a report with a depot in it, where the
// places stand in tables, and on the document built to trip the search.
TEST(Foresee, AnswersAsTheSearchesOverThePipe) {
  const auto tricky = WriteFile("foresee.fodt", FlatDocument(kTricky, "<text:p>head hd</text:p>",
                                                             "<text:p>foot ft</text:p>"));
  Worksheet sheet;
  MarkEveryField(sheet, 5);
  const std::string last(ResultsPlaceholders().back().placeholder);
  struct Case {
    std::string document;
    std::vector<std::string> texts;
  };
  const Case cases[] = {
      {std::string(TemplatePath(5)),
       {"ist", "st0", last, "kvfirma", "kvgaraz", "kvrezhim", "kvnazvanie", "kvnomer", "kvshirina",
        "kvitogag", "ist0", "pr", "zz"}},
      {tricky.string(), {"a1", "a2", "a3", "a4", "A5", "a7", "a9", "hd", "ft", "zz", "a10"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.document);
    const auto session = SharedOffice().AttachRunning();
    session->FileNew(c.document);
    if (c.texts.front() == "ist") ExportResultsAndCover(*session, sheet);
    WordSession::DocumentQuestions questions{c.texts, c.texts, {}};
    for (const auto& a : c.texts)
      for (const auto& b : c.texts) questions.before.emplace_back(a, b);
    const auto answers = [&] {
      std::vector<std::string> all;
      for (const auto& a : c.texts) {
        all.push_back(a + (session->Contains(a) ? " found" : " not found"));
        for (const auto& cell : session->CellsAbove(a)) all.push_back(a + " below " + cell);
        for (const auto& b : c.texts) {
          if (session->FoundBefore(a, b)) all.push_back(a + " before " + b);
          if (session->InOneRow(a, b)) all.push_back(a + " in a row with " + b);
        }
      }
      return all;
    };
    // Inside a walk's bracket, as the checks ask them.
    session->BeginWalk(0);
    const auto overThePipe = answers();
    if (c.texts.front() == "ist") {
      const std::string above = "ist below Ы" + std::to_string(field::SourceNumber);
      EXPECT_NE(std::find(overThePipe.begin(), overThePipe.end(), above), overThePipe.end());
      EXPECT_NE(std::find(overThePipe.begin(), overThePipe.end(), "kvgaraz in a row with ist"),
                overThePipe.end());
    }
    session->Foresee(questions);
    ASSERT_TRUE(dynamic_cast<uno::WriterSession&>(*session).Foreseen());
    EXPECT_EQ(answers(), overThePipe);
    // A change to the document ends them.
    session->StartOfDocument();
    session->Insert("x");
    EXPECT_FALSE(dynamic_cast<uno::WriterSession&>(*session).Foreseen());
    session->EndWalk();
    SharedOffice().CloseActiveDocument();
  }
}

// The walk inside the instance leaves the view at the start of the report, as the bridge's last
// StartOfDocument does, and its views unlocked.
TEST(OfficeWalkFrame, TheViewEndsAtTheStart) {
  SharedOffice().AttachRunning()->FileNew(std::string(TemplatePath(5)));
  const auto remote = uno::Connect(SharedOffice().Options().pipeName);
  const auto desktop = css::frame::Desktop::create(remote);
  const Reference<css::frame::XModel> model(desktop->getCurrentComponent(),
                                            css::uno::UNO_QUERY_THROW);
  const Reference<css::text::XTextDocument> document(model, css::uno::UNO_QUERY_THROW);
  const Reference<css::text::XTextViewCursorSupplier> view(model->getCurrentController(),
                                                           css::uno::UNO_QUERY_THROW);
  const Reference<css::text::XTextRange> start(
      document->getText()->createTextCursorByRange(view->getViewCursor()->getStart()),
      css::uno::UNO_QUERY_THROW);
  view->getViewCursor()->gotoEnd(false);
  const Reference<css::text::XTextRangeCompare> compare(document->getText(),
                                                        css::uno::UNO_QUERY_THROW);
  ASSERT_NE(compare->compareRegionStarts(start, view->getViewCursor()->getStart()), 0);
  Worksheet sheet;
  MarkEveryField(sheet, 5);
  const auto before = SharedOffice().WalksInOffice();
  ExportResultsAndCover(SharedOffice(), sheet);
  EXPECT_GT(SharedOffice().WalksInOffice(), before);
  EXPECT_EQ(compare->compareRegionStarts(start, view->getViewCursor()->getStart()), 0);
  EXPECT_FALSE(model->hasControllersLocked());
  SharedOffice().CloseActiveDocument();
}

std::vector<std::string> LentNames(const Reference<css::script::XLibraryContainer>& basic) {
  std::vector<std::string> names;
  for (const auto& name : basic->getElementNames())
    if (uno::ToUtf8(name).starts_with("KarbexWalk")) names.push_back(uno::ToUtf8(name));
  return names;
}

// A session kept from one walk to the next, as the window keeps its own, lends the routine once
// and takes it back when it ends; no attach meanwhile sweeps it away. Once the instance is gone,
// the session says so and is not kept.
TEST(KeptSession, LendsTheRoutineOnceAndTakesItBackAtItsEnd) {
  LibreOfficeProcessor office(PrivateOfficeOptions("kept-session"));
  office.StartNew()->FileNew(std::string(TemplatePath(5)));
  const auto basic = ApplicationBasic(office);
  Worksheet sheet;
  MarkEveryField(sheet, 5);
  auto session = office.AttachRunning();
  ExportResultsAndCover(*session, sheet);
  const auto lent = LentNames(basic);
  ASSERT_EQ(lent.size(), 1u);
  ASSERT_TRUE(session->Renew());
  office.AttachRunning();  // another attach, with its sweep
  ExportApplicationNumber(*session, sheet);
  sheet.SetText(field::SourceNumber, "0002");
  ASSERT_TRUE(session->Renew());
  ExportResultsAndCover(*session, sheet);
  EXPECT_EQ(LentNames(basic), lent);
  EXPECT_EQ(office.WalksInOffice(), 3u);
  const std::string text = office.ActiveDocumentText();
  EXPECT_NE(text.find("0002"), std::string::npos);
  // Another program's attach may sweep it away meanwhile: the next walk lends it anew.
  basic->removeLibrary(uno::ToOUString(lent.front()));
  office.AttachRunning()->FileNew(std::string(TemplatePath(5)));
  ASSERT_TRUE(session->Renew());
  ExportResultsAndCover(*session, sheet);
  EXPECT_EQ(office.WalksInOffice(), 4u);
  EXPECT_EQ(LentNames(basic).size(), 1u);
  session.reset();
  EXPECT_TRUE(LentNames(basic).empty());

  session = office.AttachRunning();
  ASSERT_TRUE(session->Renew());
  office.EndNow();
  EXPECT_FALSE(session->Renew());
  session.reset();
  EXPECT_THROW(office.AttachRunning(), WordError);
}

// The instance dies while it runs the walk: the one call comes back with the lost connection
// and the next export finds nothing running.
TEST(OfficeWalkKilled, TheWalkStopsWithTheLostConnection) {
  LibreOfficeProcessor office(PrivateOfficeOptions("killed-in-walk"));
  office.StartNew()->FileNew(std::string(TemplatePath(5)));
  Worksheet sheet;
  MarkEveryField(sheet, 5);
  const int pid = office.StartedProcessId();
  ASSERT_NE(pid, 0);
  std::thread killer([pid] {
    std::this_thread::sleep_for(std::chrono::milliseconds(60));
    kill(-pid, SIGKILL);
  });
  const std::string error = ErrorOf<WordError>([&] { ExportResults(office, sheet); });
  killer.join();
  EXPECT_EQ(error, kConnectionLost);
  EXPECT_THROW(ExportResults(office, sheet), WordError);
  office.ShutDown();
  EXPECT_EQ(office.StartedProcessId(), 0);
}

// The user's own libraries, kept in the profile, stay through every attach and walk, also those
// named as the program names the ones it lends.
TEST(LentLibraries, TheUsersOwnStayInWriterAndInTheProfile) {
  const auto options = PrivateOfficeOptions("user-library");
  {
    LibreOfficeProcessor office(options);
    office.StartNew();
    const auto basic = ApplicationBasic(office);
    for (const char* name : {"KarbexWalkMine", "KarbexWalk12_3"}) {
      basic->createLibrary(rtl::OUString::createFromAscii(name))
          ->insertByName("Walk", css::uno::Any(rtl::OUString("Sub Main\nEnd Sub\n")));
    }
    office.ShutDown();  // Writer writes its libraries into the profile as it ends
  }
  const auto basicFolder = options.profileFolder / "user" / "basic";
  ASSERT_TRUE(std::filesystem::exists(basicFolder / "KarbexWalkMine" / "Walk.xba"));

  LibreOfficeProcessor office(options);
  office.StartNew()->FileNew(std::string(TemplatePath(1)));
  Worksheet sheet;
  MarkEveryField(sheet, 1);
  ExportResults(office, sheet);
  EXPECT_EQ(office.WalksInOffice(), 1u);
  office.AttachRunning();  // and the sweep of every attach
  const auto basic = ApplicationBasic(office);
  EXPECT_TRUE(basic->hasByName("KarbexWalkMine"));
  EXPECT_TRUE(basic->hasByName("KarbexWalk12_3"));
  for (const auto& name : basic->getElementNames())
    EXPECT_FALSE(uno::ToUtf8(name).starts_with("KarbexWalk") && name != "KarbexWalkMine" &&
                 name != "KarbexWalk12_3")
        << uno::ToUtf8(name);
  office.ShutDown();
  EXPECT_TRUE(std::filesystem::exists(basicFolder / "KarbexWalkMine" / "Walk.xba"));
  EXPECT_TRUE(std::filesystem::exists(basicFolder / "KarbexWalk12_3" / "Walk.xba"));
}

// The user's macro policy, written in the profile as Writer's options dialog writes it.
void SetMacroPolicy(const std::filesystem::path& profile, int level, bool disabled) {
  const auto file = profile / "user" / "registrymodifications.xcu";
  std::string registry = ReadFile(file);
  const auto end = registry.rfind("</oor:items>");
  ASSERT_NE(end, std::string::npos);
  const std::string item = "<item oor:path=\"/org.openoffice.Office.Common/Security/Scripting\">";
  registry.insert(end, item + "<prop oor:name=\"MacroSecurityLevel\" oor:op=\"fuse\"><value>" +
                           std::to_string(level) + "</value></prop></item>\n" + item +
                           "<prop oor:name=\"DisableMacrosExecution\" oor:op=\"fuse\"><value>" +
                           (disabled ? "true" : "false") + "</value></prop></item>\n");
  std::ofstream(file, std::ios::binary | std::ios::trunc) << registry;
}

// Where the user's policy forbids macros, no routine is lent and every step goes over the pipe;
// the document is filled all the same.
TEST(LentLibraries, TheUsersMacroPolicyDecidesWhereTheWalkRuns) {
  const auto options = PrivateOfficeOptions("macro-policy");
  {
    LibreOfficeProcessor first(options);  // makes the profile
    first.StartNew();
    first.ShutDown();
  }
  struct Case {
    int level;
    bool disabled;
    bool inOffice;
  };
  // 2 is Writer's default ("high": signed macros only, which binds a document's macros).
  for (const Case c : {Case{2, false, true}, Case{3, false, false}, Case{1, true, false},
                       Case{3, true, false}, Case{0, false, true}}) {
    SCOPED_TRACE(std::to_string(c.level) + (c.disabled ? " disabled" : ""));
    SetMacroPolicy(options.profileFolder, c.level, c.disabled);
    LibreOfficeProcessor office(options);
    office.StartNew()->FileNew(std::string(TemplatePath(1)));
    Worksheet sheet;
    MarkEveryField(sheet, 1);
    ExportResults(office, sheet);
    EXPECT_EQ(office.WalksInOffice(), c.inOffice ? 1u : 0u);
    const std::string text = office.ActiveDocumentText();
    EXPECT_NE(text.find("Ы" + std::to_string(field::SourceNumber)), std::string::npos);
    office.ShutDown();
  }
}

}  // namespace
}  // namespace karbex::test
