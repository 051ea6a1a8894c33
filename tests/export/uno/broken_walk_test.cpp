// What a walk that broke off leaves behind: the document it half filled is refused by every later
// walk of the run, and no lock on a document's views outlives the walk that took it.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>

#include <com/sun/star/beans/XPropertySet.hpp>
#include <com/sun/star/frame/Desktop.hpp>
#include <com/sun/star/frame/XModel.hpp>
#include <com/sun/star/script/XLibraryContainer.hpp>
#include <com/sun/star/util/XCloseable.hpp>
#include <string>

#include "export/application_number.h"
#include "export/cover.h"
#include "export/export_results.h"
#include "export/open_template.h"
#include "export/process/messages.h"
#include "export/process/pipe_guard.h"
#include "export/template_paths.h"
#include "export/uno/left_locks.h"
#include "export/uno/office_walk.h"
#include "export/uno/uno_connection.h"
#include "export/uno/writer_session.h"
#include "export/walk.h"
#include "office_fixture.h"
#include "tests/support/recording_messenger.h"

namespace karbex::test {
namespace {

namespace css = ::com::sun::star;
using css::uno::Reference;
using std::chrono::seconds;

// The instance as any other program of the user sees it, past the processor under test.
Reference<css::frame::XDesktop2> DesktopOf(LibreOfficeProcessor& office) {
  return css::frame::Desktop::create(uno::Connect(office.Options().pipeName));
}

Reference<css::frame::XModel> CurrentModel(LibreOfficeProcessor& office) {
  return Reference<css::frame::XModel>(DesktopOf(office)->getCurrentComponent(),
                                       css::uno::UNO_QUERY_THROW);
}

// A window's processor on `office`'s instance, as the user's own, with a short call limit.
LibreOfficeOptions WindowOptionsOf(LibreOfficeProcessor& office) {
  auto options = office.Options();
  options.profileFolder.clear();
  options.limits.call = seconds(2);
  return options;
}

// "Экспорт данных" of `window` whose instance (`bin`, left stopped) stands still at step 125:
// commands 1 and 2 are AppShow and StartOfDocument; 252 is the insert of that step.
void StallResultsWalk(LibreOfficeProcessor& window, int bin) {
  Worksheet sheet;
  InterruptingProcessor stopping(window, 252, [&] { ASSERT_TRUE(StopAllThreads(bin)); });
  EXPECT_TRUE(ErrorOf<WordError>([&] {
                ExportResults(stopping, sheet);
              }).starts_with("LibreOffice не отвечает"));
}

// The window's case: the user's own instance (never killed by the program) stops answering in
// the middle of "Экспорт данных" and answers again later. What is refused is read from the
// document: by this run and by the next alike.
TEST(BrokenWalk, ItsDocumentIsRefusedByEveryLaterRunAndItsViewsAreUnlocked) {
  LibreOfficeProcessor office(PrivateOfficeOptions("broken-walk"));
  office.StartNew()->FileNew(std::string(TemplatePath(5)));
  const int bin = SofficeBinOf(office.StartedProcessId());
  ASSERT_NE(bin, 0);
  const auto options = WindowOptionsOf(office);
  LibreOfficeProcessor window(options);
  StallResultsWalk(window, bin);
  ASSERT_EQ(kill(bin, SIGCONT), 0);
  // The unlock never reached the instance; the background lifting does, with no further click.
  const auto model = CurrentModel(office);
  EXPECT_TRUE(Eventually([&] { return !model->hasControllersLocked(); }, seconds(60)));
  const std::string halfFilled = office.ActiveDocumentText();
  Worksheet sheet;

  EXPECT_EQ(kPartlyFilled,
            "Предыдущий экспорт в этот документ прерван: часть отчёта заполнена не до конца. "
            "Откройте шаблон заново.");
  EXPECT_EQ(ErrorOf<WordError>([&] { ExportResultsAndCover(window, sheet); }), kPartlyFilled);
  EXPECT_FALSE(model->hasControllersLocked());
  LibreOfficeProcessor nextRun(options);
  EXPECT_EQ(ErrorOf<WordError>([&] { ExportResults(nextRun, sheet); }), kPartlyFilled);
  EXPECT_EQ(office.ActiveDocumentText(), halfFilled);
  EXPECT_FALSE(model->hasControllersLocked());

  // "Открыть шаблон", as the refusal asks, makes a new document in the running instance, and
  // it is walked as ever.
  RecordingMessenger messenger;
  sheet.SetText(field::TemplateChoice, "5");
  EXPECT_TRUE(RunGuarded(messenger, [&] { OpenTemplate(window, sheet, messenger); }));
  EXPECT_TRUE(messenger.shown.empty());
  EXPECT_NE(office.ActiveDocumentText(), halfFilled);
  EXPECT_EQ(ErrorOf<WordError>([&] { ExportResultsAndCover(window, sheet); }), "");
  EXPECT_EQ(ErrorOf<WordError>([&] { ExportApplicationNumber(window, sheet); }), "");
  EXPECT_FALSE(CurrentModel(office)->hasControllersLocked());
  office.ShutDown();
}

// The program ends while the instance still stands still: its background try, waiting for the
// instance, ends with it and nothing of it is left running. The next run lifts the lock that
// walk left as it starts, with no click; the locks the user or another program took, on that
// document and on another, stay.
TEST(BrokenWalk, TheNextRunLiftsExactlyTheLockAWalkLeft) {
  LibreOfficeProcessor office(PrivateOfficeOptions("left-lock"));
  office.StartNew()->FileNew(std::string(TemplatePath(1)));
  office.AttachRunning()->FileNew(std::string(TemplatePath(5)));
  const int bin = SofficeBinOf(office.StartedProcessId());
  ASSERT_NE(bin, 0);
  const auto options = WindowOptionsOf(office);
  const auto record = uno::LeftLocksFile(options.pipeName, {});
  {
    LibreOfficeProcessor window(options);
    StallResultsWalk(window, bin);
  }
  ASSERT_EQ(kill(bin, SIGCONT), 0);
  // Past the deadline the connection was dropped: the documents as they are now.
  const auto model = CurrentModel(office);
  Reference<css::frame::XModel> other;
  const auto components = DesktopOf(office)->getComponents()->createEnumeration();
  while (components->hasMoreElements()) {
    Reference<css::frame::XModel> each(components->nextElement(), css::uno::UNO_QUERY);
    if (each.is() && each != model) other = each;
  }
  ASSERT_TRUE(other.is());
  ASSERT_TRUE(model->hasControllersLocked());
  ASSERT_FALSE(other->hasControllersLocked());
  ASSERT_TRUE(std::filesystem::exists(record));
  model->lockControllers();
  other->lockControllers();

  LibreOfficeProcessor nextRun(options);
  nextRun.LiftLeftLocks();
  EXPECT_TRUE(Eventually([&] { return !std::filesystem::exists(record); }, seconds(60)));
  EXPECT_TRUE(model->hasControllersLocked());  // the user's
  model->unlockControllers();
  EXPECT_FALSE(model->hasControllersLocked());
  EXPECT_TRUE(other->hasControllersLocked());
  other->unlockControllers();
  office.ShutDown();
}

// A depot's results go with its cover row. Stopped after the first insert (the cover's source
// number) or between the two walks, the report is half filled: the next depot would get the
// cover row of the one before. Whole parts, by any run, are whole.
TEST(BrokenWalk, ResultsWithoutTheirCoverRowAreAHalfFilledReport) {
  Worksheet first;
  first.SetText(field::SourceNumber, "0001");
  Worksheet second;
  second.SetText(field::SourceNumber, "0002");
  struct Case {
    const char* name;
    int after;  // commands of the results walk that go through
  };
  for (const Case c : {Case{"the first insert", 4}, Case{"the results walk", 0}}) {
    SCOPED_TRACE(c.name);
    SharedOffice().AttachRunning()->FileNew(std::string(TemplatePath(3)));
    if (c.after > 0) {
      InterruptingProcessor stopping(SharedOffice(), c.after,
                                     [] { throw WordError("остановлено тестом"); });
      EXPECT_EQ(ErrorOf<WordError>([&] { ExportResultsAndCover(stopping, first); }),
                "остановлено тестом");
    } else {
      ExportResults(SharedOffice(), first);
    }
    const std::string before = SharedOffice().ActiveDocumentText();
    LibreOfficeProcessor nextRun(SharedOffice().Options());
    EXPECT_EQ(ErrorOf<WordError>([&] { ExportResultsAndCover(nextRun, second); }), kPartlyFilled);
    EXPECT_EQ(SharedOffice().ActiveDocumentText(), before);
    SharedOffice().CloseActiveDocument();
  }

  SharedOffice().AttachRunning()->FileNew(std::string(TemplatePath(3)));
  EXPECT_EQ(ErrorOf<WordError>([&] { ExportResultsAndCover(SharedOffice(), first); }), "");
  LibreOfficeProcessor nextRun(SharedOffice().Options());
  EXPECT_EQ(ErrorOf<WordError>([&] { ExportResultsAndCover(nextRun, second); }), "");
  SharedOffice().CloseActiveDocument();
}

// One depot goes into one report once: the cover's filled rows say which are in, across runs.
TEST(DepotTwice, IsRefusedBeforeAnythingIsSent) {
  SharedOffice().AttachRunning()->FileNew(std::string(TemplatePath(3)));
  Worksheet sheets[3];
  for (int i = 0; i < 3; ++i) sheets[i].SetText(field::SourceNumber, "000" + std::to_string(i + 1));
  EXPECT_EQ(ErrorOf<WordError>([&] { ExportResultsAndCover(SharedOffice(), sheets[0]); }), "");
  EXPECT_EQ(ErrorOf<WordError>([&] { ExportResultsAndCover(SharedOffice(), sheets[1]); }), "");
  const std::string two = SharedOffice().ActiveDocumentText();
  LibreOfficeProcessor nextRun(SharedOffice().Options());
  EXPECT_EQ(DepotAlreadyInReportMessage("0002", 2),
            "Гараж с номером источника 0002 уже выгружен в этот отчёт (часть 2). Каждый гараж "
            "выгружается в отчёт один раз: откройте файл другого гаража или откройте шаблон "
            "заново. Ничего не записано.");
  EXPECT_EQ(ErrorOf<WordError>([&] { ExportResultsAndCover(nextRun, sheets[1]); }),
            DepotAlreadyInReportMessage("0002", 2));
  EXPECT_EQ(ErrorOf<WordError>([&] { ExportResults(SharedOffice(), sheets[0]); }),
            DepotAlreadyInReportMessage("0001", 1));
  EXPECT_EQ(SharedOffice().ActiveDocumentText(), two);
  EXPECT_EQ(ErrorOf<WordError>([&] { ExportResultsAndCover(nextRun, sheets[2]); }), "");
  SharedOffice().CloseActiveDocument();
}

// The document as the record of left locks names it: the instance's socket and its runtime id.
uno::DocumentKey KeyOf(LibreOfficeProcessor& office, const Reference<css::frame::XModel>& model) {
  struct stat socket {};
  EXPECT_EQ(lstat(PipeSocketPath(office.Options().pipeName).c_str(), &socket), 0);
  uno::DocumentKey key;
  key.socketDevice = socket.st_dev;
  key.socketInode = socket.st_ino;
  key.socketMadeSeconds = socket.st_mtim.tv_sec;
  key.socketMadeNanoseconds = socket.st_mtim.tv_nsec;
  rtl::OUString id;
  Reference<css::beans::XPropertySet>(model, css::uno::UNO_QUERY_THROW)
      ->getPropertyValue("RuntimeUID") >>= id;
  key.runtimeId = uno::ToUtf8(id);
  return key;
}

// A program killed in the middle of a walk leaves the views locked, as it recorded them, and the
// library it lent in the application Basic (saved into the user's profile when Writer ends); the
// next attach, of any run, lifts exactly those locks and removes the library, but never those of
// a walk that is running, and never a lock the user took.
TEST(AbandonedWalk, ItsLocksAndLibraryGoAtTheNextAttachUnlessAWalkRuns) {
  SharedOffice().AttachRunning()->FileNew(std::string(TemplatePath(1)));
  const auto model = CurrentModel(SharedOffice());
  const auto basic = ApplicationBasic(SharedOffice());
  auto running = SharedOffice().AttachRunning();
  running->BeginWalk(1);
  // Meanwhile, as a program killed in its walk would have left them: two locks it recorded...
  const auto record =
      uno::LeftLocksFile(SharedOffice().Options().pipeName, SharedOffice().Options().profileFolder);
  uno::CountLeftLock(record, KeyOf(SharedOffice(), model), 2);
  model->lockControllers();
  model->lockControllers();
  // ...and one the user took.
  model->lockControllers();
  basic->createLibrary("KarbexWalk1_1")
      ->insertByName("Walk", css::uno::Any(uno::ToOUString(uno::LentModuleSource())));
  basic->createLibrary("Mine");
  // Named as lent ones are, but without the mark of one: the user's.
  basic->createLibrary("KarbexWalk2_2")
      ->insertByName("Walk", css::uno::Any(rtl::OUString("Sub Main\nEnd Sub\n")));
  SharedOffice().AttachRunning();
  EXPECT_TRUE(model->hasControllersLocked());
  EXPECT_TRUE(basic->hasByName("KarbexWalk1_1"));
  running->EndWalk();
  EXPECT_TRUE(model->hasControllersLocked());  // the two abandoned ones and the user's

  SharedOffice().AttachRunning();
  EXPECT_FALSE(std::filesystem::exists(record));
  EXPECT_TRUE(model->hasControllersLocked());  // the user's
  model->unlockControllers();
  EXPECT_FALSE(model->hasControllersLocked());
  EXPECT_FALSE(basic->hasByName("KarbexWalk1_1"));
  EXPECT_TRUE(basic->hasByName("Mine"));
  EXPECT_TRUE(basic->hasByName("KarbexWalk2_2"));
  basic->removeLibrary("Mine");
  basic->removeLibrary("KarbexWalk2_2");
  SharedOffice().CloseActiveDocument();
}

std::size_t Count(const std::string& text, std::string_view word) {
  std::size_t count = 0;
  for (auto at = text.find(word); at != std::string::npos; at = text.find(word, at + 1)) ++count;
  return count;
}

// A second document opened and closed leaves the instance without a current component; the
// walks then go into the document this run opened from the template.
TEST(NoCurrentComponent, TheWalksGoIntoTheDocumentOpenedFromTheTemplate) {
  const auto desktop = DesktopOf(SharedOffice());
  // Any document left open by another test would become the current one.
  const auto left = desktop->getComponents()->createEnumeration();
  while (left->hasMoreElements())
    Reference<css::util::XCloseable>(left->nextElement(), css::uno::UNO_QUERY_THROW)->close(true);
  SharedOffice().AttachRunning()->FileNew(std::string(TemplatePath(1)));
  const std::string opened = SharedOffice().ActiveDocumentText();
  // What a second document opened and closed leaves: no active frame, so no current component.
  // Set directly; the instance lets a closed frame go only when it gets round to it.
  desktop->setActiveFrame({});
  ASSERT_FALSE(desktop->getCurrentComponent().is());

  Worksheet sheet;
  sheet.SetText(field::ApplicationNumber, "7");
  EXPECT_EQ(ErrorOf<WordError>([&] { ExportApplicationNumber(SharedOffice(), sheet); }), "");
  const std::string filled = SharedOffice().ActiveDocumentText();
  EXPECT_EQ(Count(filled, "pr") + 32, Count(opened, "pr"));
  SharedOffice().CloseActiveDocument();
}

}  // namespace
}  // namespace karbex::test
