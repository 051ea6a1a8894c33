#include "export/uno/writer_session.h"

#include <sys/stat.h>

#include <algorithm>
#include <cctype>

#include <com/sun/star/awt/XTopWindow.hpp>
#include <com/sun/star/awt/XTopWindow2.hpp>
#include <com/sun/star/awt/XWindow.hpp>
#include <com/sun/star/beans/PropertyValue.hpp>
#include <com/sun/star/beans/UnknownPropertyException.hpp>
#include <com/sun/star/beans/XPropertySet.hpp>
#include <com/sun/star/container/XEnumeration.hpp>
#include <com/sun/star/container/XEnumerationAccess.hpp>
#include <com/sun/star/container/XIndexAccess.hpp>
#include <com/sun/star/document/MacroExecMode.hpp>
#include <com/sun/star/document/XUndoManagerSupplier.hpp>
#include <com/sun/star/frame/Desktop.hpp>
#include <com/sun/star/frame/XController.hpp>
#include <com/sun/star/frame/XFrame.hpp>
#include <com/sun/star/frame/XStorable.hpp>
#include <com/sun/star/lang/DisposedException.hpp>
#include <com/sun/star/lang/IllegalArgumentException.hpp>
#include <com/sun/star/sheet/XCellRangeData.hpp>
#include <com/sun/star/table/XCellRange.hpp>
#include <com/sun/star/text/XTextTable.hpp>
#include <com/sun/star/text/XTextViewCursor.hpp>
#include <com/sun/star/text/XTextViewCursorSupplier.hpp>
#include <com/sun/star/util/XCloseable.hpp>
#include <optional>
#include <system_error>
#include <tuple>

#include "export/process/export_lock.h"
#include "export/process/file_url.h"
#include "export/process/messages.h"
#include "export/process/pipe_guard.h"
#include "export/process/save_format.h"
#include "export/process/save_target.h"
#include "export/process/template_location.h"
#include "export/uno/document_text.h"
#include "export/uno/left_locks.h"
#include "export/uno/macro_stripping.h"
#include "export/uno/office_walk.h"

namespace karbex::uno {

namespace {

using css::uno::Reference;
using css::uno::UNO_QUERY;
using css::uno::UNO_QUERY_THROW;

css::beans::PropertyValue Property(const char* name, const css::uno::Any& value) {
  css::beans::PropertyValue property;
  property.Name = rtl::OUString::createFromAscii(name);
  property.Value = value;
  return property;
}

template <std::size_t N>
css::uno::Sequence<css::beans::PropertyValue> Properties(
    const css::beans::PropertyValue (&list)[N]) {
  return css::uno::Sequence<css::beans::PropertyValue>(list, static_cast<sal_Int32>(N));
}

// Tables nest in cells; deeper than this is no form anyone fills in.
constexpr int kMaxTableNesting = 8;

// The title of the one change a report's walks make of its template.
constexpr char kKeptChanges[] = "Karbex report";

}  // namespace

WriterSession::WriterSession(Reference<css::uno::XComponentContext> remote,
                             std::shared_ptr<WriterState> state)
    : remote_(std::move(remote)), state_(std::move(state)) {
  desktop_ = state_->Bounded("подключение", state_->Limits().call,
                             [&] { return css::frame::Desktop::create(remote_); });
  ClearAbandonedWalks();
}

WriterSession::~WriterSession() {
  if (locked_.is()) {
    try {
      state_->Bounded("конец экспорта", state_->Limits().call,
                      [&] { locked_->unlockControllers(); });
      ForgetLock();
    } catch (...) {
      LockLeft();
    }
  }
  if (!routine_) return;
  try {
    state_->Bounded("конец экспорта", state_->Limits().call, [&] { routine_->Return(); });
  } catch (...) {
    // The instance does not answer: the next attach sweeps the library.
    routine_->Forget();
  }
}

std::filesystem::path WriterSession::LeftLocksRecord() const {
  return LeftLocksFile(state_->PipeName(), state_->Config().scratchFolder);
}

void WriterSession::ForgetLock() noexcept {
  try {
    CountLeftLock(LeftLocksRecord(), lockedKey_, -1);
  } catch (const WordError&) {
    // The record stays: at worst a later attach finds the document unlocked already.
  }
  lockedKey_ = {};
}

void WriterSession::LockLeft() noexcept {
  // The instance does not answer: the lock stays recorded, and is lifted in the background
  // once it answers again, or at the next attach.
  lockedKey_ = {};
  try {
    state_->NoteLockLeft();
  } catch (...) {
    // No background try: the next attach lifts it.
  }
}

DocumentKey WriterSession::KeyOf(const Reference<css::text::XTextDocument>& document) const {
  DocumentKey key;
  struct stat socket {};
  if (lstat(PipeSocketPath(state_->PipeName()).c_str(), &socket) != 0) return key;
  Reference<css::beans::XPropertySet> properties(document, UNO_QUERY);
  if (!properties.is()) return key;
  rtl::OUString id;
  try {
    properties->getPropertyValue("RuntimeUID") >>= id;
  } catch (const css::beans::UnknownPropertyException&) {
    return key;
  }
  key.socketDevice = socket.st_dev;
  key.socketInode = socket.st_ino;
  key.socketMadeSeconds = socket.st_mtim.tv_sec;
  key.socketMadeNanoseconds = socket.st_mtim.tv_nsec;
  key.runtimeId = ToUtf8(id);
  return key;
}

// The text document of the last FileNew, when it is still open in the instance.
Reference<css::text::XTextDocument> WriterSession::OpenedDocument() {
  if (!state_->OpenedDocument().Known()) return {};
  const auto components = desktop_->getComponents()->createEnumeration();
  while (components->hasMoreElements()) {
    Reference<css::text::XTextDocument> document(components->nextElement(), UNO_QUERY);
    if (document.is() && KeyOf(document) == state_->OpenedDocument()) return document;
  }
  return {};
}

Reference<css::text::XTextDocument> WriterSession::ActiveDocument() {
  if (document_.is()) return document_;
  // With no current component (a second document was opened and closed), the document this
  // run opened is still the one meant.
  const auto current = desktop_->getCurrentComponent();
  Reference<css::text::XTextDocument> active(current, UNO_QUERY);
  if (!current.is()) active = OpenedDocument();
  if (active.is()) UseDocument(active);
  return active;
}

Reference<css::text::XTextDocument> WriterSession::Document() {
  auto document = ActiveDocument();
  if (!document.is()) throw WordError(std::string(kNoDocument));
  return document;
}

void WriterSession::UseDocument(Reference<css::text::XTextDocument> document) {
  document_ = std::move(document);
  body_.clear();
  searchable_.clear();
  search_.clear();
  compare_.clear();
  selection_.clear();
  selectionIsInsert_ = false;
  survey_.reset();
}

void WriterSession::FileNew(const std::string& templatePath) {
  const auto file = CheckedTemplate(templatePath, state_->Config().templateFolders);
  state_->Bounded("загрузка шаблона " + file.string(), state_->Limits().load, [&] {
    // A new untitled document from the template; templates never run macros.
    const css::beans::PropertyValue arguments[] = {
        Property("AsTemplate", css::uno::Any(true)),
        Property("MacroExecutionMode", css::uno::Any(css::document::MacroExecMode::NEVER_EXECUTE)),
    };
    Reference<css::lang::XComponent> loaded;
    try {
      loaded = desktop_->loadComponentFromURL(ToOUString(FileUrl(file)), "_blank", 0,
                                              Properties(arguments));
    } catch (const css::lang::DisposedException&) {
      throw;
    } catch (const css::uno::Exception& e) {
      throw WordError(TemplateNotOpenedMessage(file.string(), ToUtf8(e.Message)));
    }
    Reference<css::text::XTextDocument> document(loaded, UNO_QUERY);
    if (!document.is()) {
      if (Reference<css::util::XCloseable> other{loaded, UNO_QUERY}; other.is()) other->close(true);
      throw WordError(TemplateNotOpenedMessage(file.string(), "это не текстовый документ."));
    }
    UseDocument(document);
    state_->NoteOpenedDocument(KeyOf(document));
  });
  std::error_code error;
  const auto canonical = std::filesystem::canonical(file, error);
  state_->NoteOpenedTemplate(error ? file : canonical);
}

void WriterSession::AppMaximize() {
  state_->Bounded("развёртывание окна", state_->Limits().call, [&] {
    Reference<css::frame::XModel> model(Document(), UNO_QUERY_THROW);
    const auto controller = model->getCurrentController();
    if (!controller.is()) return;
    Reference<css::awt::XTopWindow2> window(controller->getFrame()->getContainerWindow(),
                                            UNO_QUERY);
    if (window.is()) window->setIsMaximized(true);
  });
}

void WriterSession::AppShow() {
  state_->Bounded("показ окна", state_->Limits().call, [&] {
    // With no document there is no window to show.
    Reference<css::frame::XModel> model(ActiveDocument(), UNO_QUERY);
    if (!model.is()) return;
    const auto controller = model->getCurrentController();
    if (!controller.is()) return;
    const auto window = controller->getFrame()->getContainerWindow();
    window->setVisible(true);
    if (Reference<css::awt::XTopWindow> top{window, UNO_QUERY}; top.is()) top->toFront();
  });
}

void WriterSession::PrepareSearch() {
  if (search_.is()) return;
  const auto document = Document();
  body_ = document->getText();
  searchable_.set(document, UNO_QUERY_THROW);
  search_ = searchable_->createSearchDescriptor();
  compare_.set(body_, UNO_QUERY_THROW);
}

// A body cursor cannot stand before a table that opens the text: it skips to the paragraph
// behind it. The start is then the first cell of that table.
Reference<css::text::XTextCursor> WriterSession::CursorAtStart() {
  Reference<css::text::XText> text = body_;
  for (int depth = 0; depth < kMaxTableNesting; ++depth) {
    Reference<css::container::XEnumerationAccess> parts(text, UNO_QUERY_THROW);
    const auto elements = parts->createEnumeration();
    if (!elements->hasMoreElements()) break;
    Reference<css::text::XTextTable> table(elements->nextElement(), UNO_QUERY);
    if (!table.is()) break;
    const auto names = table->getCellNames();
    if (!names.hasElements()) break;
    text.set(table->getCellByName(names[0]), UNO_QUERY_THROW);
  }
  auto cursor = text->createTextCursor();
  cursor->gotoStart(false);
  return cursor;
}

void WriterSession::StartOfDocument() {
  state_->Bounded("переход в начало документа", state_->Limits().call, [&] {
    PrepareSearch();
    selection_ = CursorAtStart();
    selectionIsInsert_ = false;
    Reference<css::frame::XModel> model(document_, UNO_QUERY_THROW);
    Reference<css::text::XTextViewCursorSupplier> view(model->getCurrentController(), UNO_QUERY);
    if (view.is()) view->getViewCursor()->gotoStart(false);
  });
}

// Writer's search runs on past the main text into headers, footers, notes and frames; a hit
// there counts as not found. The main text compares only ranges of its own, tables included.
bool WriterSession::InMainText(const Reference<css::text::XTextRange>& hit) {
  try {
    compare_->compareRegionStarts(hit.get(), hit.get());
    return true;
  } catch (const css::lang::IllegalArgumentException&) {
    return false;
  }
}

void WriterSession::EditFind(const std::string& text) {
  state_->Bounded("поиск «" + text + "»", state_->Limits().call, [&] {
    PrepareSearch();
    if (!selection_.is()) selection_ = CursorAtStart();
    LockViews();
    search_->setSearchString(ToOUString(text));
    // The search starts at the end of the selection, so an inserted value is never searched.
    Reference<css::text::XTextCursor> hit(searchable_->findNext(selection_, search_), UNO_QUERY);
    if (hit.is() && InMainText(Reference<css::text::XTextRange>(hit.get()))) {
      selection_ = hit;
      selectionIsInsert_ = false;
    }
  });
}

bool WriterSession::Contains(const std::string& text) {
  if (const auto* known = Surveyed(text)) return known->found;
  return state_->Bounded("поиск «" + text + "»", state_->Limits().call,
                         [&] { return FirstInMainText(text).is(); });
}

Reference<css::text::XTextCursor> WriterSession::FirstInMainText(const std::string& text) {
  PrepareSearch();
  search_->setSearchString(ToOUString(text));
  Reference<css::text::XTextCursor> hit(searchable_->findNext(CursorAtStart(), search_), UNO_QUERY);
  if (hit.is() && InMainText(Reference<css::text::XTextRange>(hit.get()))) return hit;
  return {};
}

bool WriterSession::FoundBefore(const std::string& first, const std::string& second) {
  const auto* knownFirst = Surveyed(first);
  const auto* knownSecond = Surveyed(second);
  if (knownFirst != nullptr && knownSecond != nullptr) {
    if (!knownFirst->found) return false;
    if (!knownSecond->found) return true;
    const auto& pairs = survey_->before;
    const auto pair = std::find(pairs.begin(), pairs.end(), std::make_pair(first, second));
    if (pair != pairs.end())
      return survey_->answer.order[static_cast<std::size_t>(pair - pairs.begin())] > 0;
  }
  return state_->Bounded("поиск «" + first + "»", state_->Limits().call, [&] {
    const auto a = FirstInMainText(first);
    if (!a.is()) return false;
    const auto b = FirstInMainText(second);
    return !b.is() || compare_->compareRegionStarts(a.get(), b.get()) > 0;
  });
}

namespace {

// The table and cell name of a range inside a table cell.
struct CellPlace {
  Reference<css::text::XTextTable> table;
  std::string column;
  long row = 0;
};

// Cells of a plain table are named by column letters and a row number from 1 ("B3"); a cell of
// a split one ("B3.1.2") counts as no place.
std::optional<std::pair<std::string, long>> ColumnAndRow(const std::string& text) {
  std::size_t letters = 0;
  while (letters < text.size() && std::isalpha(static_cast<unsigned char>(text[letters])))
    ++letters;
  if (letters == 0 || letters == text.size() || text.size() - letters > 6) return std::nullopt;
  for (std::size_t i = letters; i < text.size(); ++i)
    if (!std::isdigit(static_cast<unsigned char>(text[i]))) return std::nullopt;
  return std::make_pair(text.substr(0, letters), std::stol(text.substr(letters)));
}

std::optional<CellPlace> CellOf(const Reference<css::text::XTextCursor>& range) {
  Reference<css::beans::XPropertySet> properties(range, UNO_QUERY);
  if (!properties.is()) return std::nullopt;
  CellPlace place;
  Reference<css::beans::XPropertySet> cell;
  properties->getPropertyValue("TextTable") >>= place.table;
  properties->getPropertyValue("Cell") >>= cell;
  if (!place.table.is() || !cell.is()) return std::nullopt;
  rtl::OUString name;
  cell->getPropertyValue("CellName") >>= name;
  const auto columnAndRow = ColumnAndRow(ToUtf8(name));
  if (!columnAndRow) return std::nullopt;
  std::tie(place.column, place.row) = *columnAndRow;
  return place;
}

}  // namespace

bool WriterSession::InOneRow(const std::string& a, const std::string& b) {
  const auto* knownA = Surveyed(a);
  const auto* knownB = Surveyed(b);
  if (knownA != nullptr && knownB != nullptr) {
    if (!knownA->found || !knownB->found || knownA->table.empty() || knownA->table != knownB->table)
      return false;
    const auto first = ColumnAndRow(knownA->cell);
    const auto second = ColumnAndRow(knownB->cell);
    return first && second && first->second == second->second;
  }
  return state_->Bounded("поиск «" + a + "»", state_->Limits().call, [&] {
    const auto first = FirstInMainText(a);
    const auto second = FirstInMainText(b);
    if (!first.is() || !second.is()) return false;
    const auto one = CellOf(first);
    const auto other = CellOf(second);
    return one && other && one->table == other->table && one->row == other->row;
  });
}

std::vector<std::string> WriterSession::CellsAbove(const std::string& text) {
  if (const auto* known = Surveyed(text); known != nullptr) {
    const auto& above = survey_->above;
    if (std::find(above.begin(), above.end(), text) != above.end())
      return known->found ? known->above : std::vector<std::string>();
  }
  return state_->Bounded("поиск «" + text + "»", state_->Limits().call, [&] {
    std::vector<std::string> cells;
    const auto hit = FirstInMainText(text);
    const auto place = hit.is() ? CellOf(hit) : std::nullopt;
    if (!place) return cells;
    for (long row = 2; row < place->row; ++row) {
      Reference<css::text::XText> cell(
          place->table->getCellByName(ToOUString(place->column + std::to_string(row))), UNO_QUERY);
      cells.push_back(cell.is() ? ToUtf8(cell->getString()) : std::string());
    }
    return cells;
  });
}

std::optional<std::vector<WordSession::CellRows>> WriterSession::TablesHolding(
    const std::string& text, const std::string& range) {
  return state_->Bounded("чтение таблиц документа", state_->Limits().call, [&] {
    PrepareSearch();
    // One search finds the tables; each gives its range in one call.
    const auto descriptor = searchable_->createSearchDescriptor();
    descriptor->setSearchString(ToOUString(text));
    const Reference<css::container::XIndexAccess> found = searchable_->findAll(descriptor);
    std::vector<CellRows> tables;
    std::vector<Reference<css::text::XTextTable>> seen;
    for (sal_Int32 i = 0; found.is() && i < found->getCount(); ++i) {
      Reference<css::beans::XPropertySet> hit(found->getByIndex(i), UNO_QUERY);
      if (!hit.is()) continue;
      Reference<css::text::XTextTable> table;
      try {
        hit->getPropertyValue("TextTable") >>= table;
      } catch (const css::beans::UnknownPropertyException&) {
        continue;
      }
      if (!table.is() || std::find(seen.begin(), seen.end(), table) != seen.end()) continue;
      seen.push_back(table);
      Reference<css::table::XCellRange> cells(table, UNO_QUERY);
      if (!cells.is()) continue;
      Reference<css::sheet::XCellRangeData> data;
      try {
        data.set(cells->getCellRangeByName(ToOUString(range)), UNO_QUERY);
      } catch (const css::lang::DisposedException&) {
        throw;
      } catch (const css::uno::RuntimeException&) {
        continue;  // a smaller table
      }
      if (!data.is()) continue;
      CellRows rows;
      for (const auto& row : data->getDataArray()) {
        auto& out = rows.emplace_back();
        for (const auto& value : row) {
          rtl::OUString cell;
          value >>= cell;
          out.push_back(ToUtf8(cell));
        }
      }
      tables.push_back(std::move(rows));
    }
    return std::optional<std::vector<CellRows>>(std::move(tables));
  });
}

void WriterSession::Insert(const std::string& text) {
  survey_.reset();
  state_->Bounded("вставка текста", state_->Limits().call, [&] {
    PrepareSearch();
    if (!selection_.is()) selection_ = CursorAtStart();
    LockViews();
    // After an insert the insertion point stands behind the text, not around it.
    if (selectionIsInsert_) selection_->collapseToEnd();
    selection_->setString(ToOUString(text));
    selectionIsInsert_ = true;
  });
}

void WriterSession::FillAll(const std::vector<std::pair<std::string, std::string>>& steps) {
  if (!fillsInOneCall_) return WordSession::FillAll(steps);
  std::vector<FillStep> all;
  all.reserve(steps.size());
  for (const auto& [placeholder, text] : steps) all.push_back({placeholder, text});
  FillSteps(all);
}

void WriterSession::FillSteps(const std::vector<FillStep>& steps) {
  if (!fillsInOneCall_) return WordSession::FillSteps(steps);
  GoOnOverThePipe(steps, FillInOffice(steps, false));
}

std::optional<OfficeWalkEnd> WriterSession::FillInOffice(const std::vector<FillStep>& steps,
                                                         bool frame) {
  survey_.reset();
  std::vector<OfficeWalkStep> sent;
  sent.reserve(steps.size());
  for (const FillStep& step : steps)
    sent.push_back({step.placeholder, InsertedText(step.text), step.fromStart});
  const auto end = state_->Bounded("заполнение документа", state_->Limits().walk, [&] {
    PrepareSearch();
    if (!frame && !selection_.is()) selection_ = CursorAtStart();
    if (!routine_) routine_ = std::make_unique<LentRoutine>(remote_);
    return RunOfficeWalk(*routine_, document_, body_, selection_, selectionIsInsert_, sent, frame);
  });
  if (end && end->frame != WalkFrame::Unshown) state_->NoteWalkInOffice();
  return end;
}

// The bridge goes on where the instance stopped: at a refused call it makes the same call and
// reports the refusal as it always does.
void WriterSession::GoOnOverThePipe(const std::vector<FillStep>& steps,
                                    const std::optional<OfficeWalkEnd>& end) {
  std::size_t next = end ? end->done : 0;
  if (end && end->found) Insert(InsertedText(steps[next++].text));
  WordSession::FillSteps(
      std::vector<FillStep>(steps.begin() + static_cast<std::ptrdiff_t>(next), steps.end()));
}

bool WriterSession::ShowAndFill(const std::vector<FillStep>& steps, bool checkFirst,
                                const std::function<void()>& begun) {
  if (!fillsInOneCall_ || steps.empty()) return WordSession::ShowAndFill(steps, checkFirst, begun);
  // Answered by Foresee where the checks asked it already, else by one look of the routine.
  const std::string& first = steps.front().placeholder;
  if (checkFirst && Surveyed(first) == nullptr) Foresee({{first}, {}, {}});
  if (checkFirst && !Contains(first)) return false;
  if (begun) begun();
  const auto end = FillInOffice(steps, true);
  // Nothing was done: the bridge does it all and reports what goes wrong.
  if (!end || end->frame == WalkFrame::Unshown) return WordSession::ShowAndFill(steps, false, {});
  const bool atStart = end->frame == WalkFrame::Done;
  GoOnOverThePipe(steps, end);
  if (atStart) {
    selection_.clear();  // at the start, as StartOfDocument leaves it
    selectionIsInsert_ = false;
  } else {
    StartOfDocument();
  }
  return true;
}

void WriterSession::Foresee(const DocumentQuestions& questions) {
  survey_.reset();
  if (questions.texts.empty()) return;
  // Only inside a walk's bracket: its export lock keeps the sweeps of other programs away from
  // the lent library.
  if (!walkOpen_) return;
  state_->Bounded("проверка документа", state_->Limits().walk, [&] {
    if (!WalksInOffice() || !ActiveDocument().is()) return;  // the questions ask over the pipe
    PrepareSearch();
    Survey survey;
    const auto indexOf = [&](const std::string& text) {
      const auto at = std::find(survey.texts.begin(), survey.texts.end(), text);
      if (at != survey.texts.end()) return static_cast<std::size_t>(at - survey.texts.begin());
      survey.texts.push_back(text);
      return survey.texts.size() - 1;
    };
    for (const std::string& text : questions.texts) indexOf(text);
    std::vector<std::pair<std::size_t, std::size_t>> pairs;
    for (const auto& [first, second] : questions.before)
      pairs.emplace_back(indexOf(first), indexOf(second));
    for (const std::string& text : questions.above) indexOf(text);
    std::vector<bool> above(survey.texts.size(), false);
    for (const std::string& text : questions.above) above[indexOf(text)] = true;
    if (!routine_) routine_ = std::make_unique<LentRoutine>(remote_);
    auto answer = RunSurvey(*routine_, document_, body_, survey.texts, above, pairs);
    if (!answer) return;
    survey.answer = std::move(*answer);
    survey.before = questions.before;
    survey.above = questions.above;
    survey_ = std::move(survey);
  });
}

const SurveyedText* WriterSession::Surveyed(const std::string& text) const {
  if (!survey_) return nullptr;
  const auto at = std::find(survey_->texts.begin(), survey_->texts.end(), text);
  if (at == survey_->texts.end()) return nullptr;
  return &survey_->answer.texts[static_cast<std::size_t>(at - survey_->texts.begin())];
}

bool WriterSession::Renew() {
  UseDocument({});
  // The policy may have changed since the last export.
  macrosAllowed_.reset();
  try {
    return state_->Bounded("подключение", state_->Limits().call,
                           [&] { return Connect(state_->PipeName()) == remote_; });
  } catch (const WordError&) {
    return false;
  }
}

void WriterSession::BeginWalk(std::size_t /*steps*/) {
  if (!walkLock_) {
    walkLock_ = ExportLock::TryTake(state_->PipeName(), state_->Config().scratchFolder);
    if (!walkLock_) throw WordError(std::string(kExportBusy));
  }
  try {
    state_->Bounded("начало экспорта", state_->Limits().call, [&] {
      if (walkOpen_ || locked_.is()) return;
      const auto document = ActiveDocument();
      Reference<css::frame::XModel> model(document, UNO_QUERY);
      if (!model.is()) return;  // the first command reports the missing document
      fillsInOneCall_ = WalksInOffice();
      walkOpen_ = true;
      if (!fillsInOneCall_) LockViews();
    });
  } catch (...) {
    walkLock_.reset();
    throw;
  }
}

bool WriterSession::WalksInOffice() {
  if (!state_->Config().walkInOffice) return false;
  if (!macrosAllowed_) macrosAllowed_ = LentMacrosAllowed(remote_);
  // A routine lent before the user forbade macros goes back.
  if (!*macrosAllowed_ && routine_) routine_->Return();
  return *macrosAllowed_;
}

bool WriterSession::WillFillInOneCall() {
  return state_->Bounded("начало экспорта", state_->Limits().call, [&] { return WalksInOffice(); });
}

void WriterSession::LockViews() {
  if (!walkOpen_ || locked_.is()) return;
  Reference<css::frame::XModel> model(document_, UNO_QUERY);
  if (!model.is()) return;
  // Recorded before it is taken, so a lock whose walk never ends (the program killed) is known
  // exactly. A lock that cannot be recorded is not taken: the walk goes on with repaints.
  const auto key = KeyOf(document_);
  if (!key.Known()) return;
  try {
    CountLeftLock(LeftLocksRecord(), key, 1);
  } catch (const WordError&) {
    return;
  }
  lockedKey_ = key;
  model->lockControllers();
  locked_ = model;
}

void WriterSession::EndWalk() {
  const auto lock = std::move(walkLock_);  // released whatever the unlock does
  walkOpen_ = false;
  survey_.reset();
  if (!locked_.is()) return;
  const auto model = std::move(locked_);
  locked_.clear();
  try {
    state_->Bounded("конец экспорта", state_->Limits().call, [&] { model->unlockControllers(); });
  } catch (...) {
    LockLeft();
    throw;
  }
  ForgetLock();
}

void WriterSession::ClearAbandonedWalks() {
  std::unique_ptr<ExportLock> lock;
  try {
    lock = ExportLock::TryTake(state_->PipeName(), state_->Config().scratchFolder);
  } catch (const WordError&) {
    return;  // a walk reports the lock's trouble
  }
  // A walk holds the lock from its first lock on the views to its last unlock: without one
  // running, every lock the record holds and every library lent for a walk is one a walk left
  // behind.
  if (!lock) return;
  state_->Bounded("подключение", state_->Limits().call, [&] {
    LiftRecordedLocks();
    try {
      RemoveLentLibraries(remote_);
    } catch (const css::lang::DisposedException&) {
      throw;
    } catch (const css::uno::Exception&) {
      // An instance without Basic has none to remove.
    }
  });
}

// Exactly the locks the record counts, on exactly its documents: a lock the user or another
// program took stays.
void WriterSession::LiftRecordedLocks() {
  std::filesystem::path record;
  try {
    record = LeftLocksRecord();
  } catch (const WordError&) {
    return;
  }
  auto left = ReadLeftLocks(record);
  if (left.empty()) return;
  const auto components = desktop_->getComponents()->createEnumeration();
  while (!left.empty() && components->hasMoreElements()) {
    Reference<css::text::XTextDocument> document(components->nextElement(), UNO_QUERY);
    Reference<css::frame::XModel> model(document, UNO_QUERY);
    if (!model.is()) continue;
    const auto key = KeyOf(document);
    const auto found = std::find_if(left.begin(), left.end(),
                                    [&](const LeftLock& lock) { return lock.document == key; });
    if (found == left.end()) continue;
    for (int i = 0; i < found->count && model->hasControllersLocked(); ++i)
      model->unlockControllers();
    left.erase(found);
  }
  // What was not found went with its document or with its instance.
  try {
    WriteLeftLocks(record, {});
  } catch (const WordError&) {
    // Found again at the next attach: its documents are unlocked by then.
  }
}

void WriterSession::SaveDocument(const std::filesystem::path& file) {
  const auto filter = SaveFilterFor(file);
  if (!filter) throw WordError(UnknownFormatMessage(file));
  const auto target = std::filesystem::absolute(file);
  for (const auto& opened : state_->OpenedTemplates()) {
    std::error_code error;
    if (std::filesystem::equivalent(target, opened, error))
      throw WordError(WouldOverwriteTemplateMessage(file));
  }
  if (const auto problem = SaveTargetProblem(target); !problem.empty())
    throw WordError(SaveFailedMessage(file, problem));
  // LibreOffice writes into a folder of ours, so its lock and temporary files never stay beside
  // the target, and the target changes only once the report is complete.
  const SaveStaging staging(state_->Config().scratchFolder);
  const auto staged = staging.FileFor(target);
  state_->Bounded("сохранение документа " + file.string(), state_->Limits().save, [&] {
    const auto document = Document();
    // A report needs no macros; a template from elsewhere must not leave a trap in it.
    StripMacros(document);
    Reference<css::frame::XStorable> storable(document, UNO_QUERY_THROW);
    const css::beans::PropertyValue arguments[] = {
        Property("FilterName", css::uno::Any(ToOUString(*filter))),
        Property("Overwrite", css::uno::Any(true)),
    };
    try {
      storable->storeToURL(ToOUString(FileUrl(staged)), Properties(arguments));
    } catch (const css::lang::DisposedException&) {
      throw;
    } catch (const css::uno::Exception&) {
      // Its text is an internal error code; what can be seen of the folder says more.
      throw WordError(SaveFailedMessage(file, SaveFailureCause(staged)));
    }
  });
  if (const auto cause = staging.MoveInto(target); !cause.empty())
    throw WordError(SaveFailedMessage(file, cause));
}

void WriterSession::CloseDocument() {
  state_->Bounded("закрытие документа", state_->Limits().call, [&] {
    Reference<css::util::XCloseable> closeable(Document(), UNO_QUERY_THROW);
    EndWalk();
    UseDocument({});
    closeable->close(true);
  });
}

std::string WriterSession::DocumentText() {
  return state_->Bounded("чтение текста документа", state_->Limits().call,
                         [&] { return TextOf(Document()->getText()); });
}

std::optional<std::string> WriterSession::KeepChanges() {
  return state_->Bounded("начало отчёта", state_->Limits().call, [&] {
    const auto document = Document();
    Reference<css::document::XUndoManagerSupplier> undo(document, UNO_QUERY);
    if (!undo.is()) return std::optional<std::string>();
    std::optional<std::string> text = ToUtf8(document->getText()->getString());
    try {
      undo->getUndoManager()->enterUndoContext(rtl::OUString::createFromAscii(kKeptChanges));
    } catch (const css::lang::DisposedException&) {
      throw;
    } catch (const css::uno::Exception&) {
      return std::optional<std::string>();  // a document that keeps no undo: a new one each time
    }
    return text;
  });
}

bool WriterSession::RevertChanges(const std::optional<std::string>& kept) {
  if (!kept) return false;
  return state_->Bounded("возврат к шаблону", state_->Limits().load, [&] {
    const auto document = Document();
    Reference<css::document::XUndoManagerSupplier> supplier(document, UNO_QUERY_THROW);
    const auto undo = supplier->getUndoManager();
    try {
      undo->leaveUndoContext();
      const auto titles = undo->getAllUndoActionTitles();
      if (titles.getLength() != 1 || titles[0] != rtl::OUString::createFromAscii(kKeptChanges))
        return false;
      undo->undo();
      undo->clearRedo();
    } catch (const css::lang::DisposedException&) {
      throw;
    } catch (const css::uno::Exception&) {
      return false;
    }
    return !undo->isUndoPossible() && ToUtf8(document->getText()->getString()) == *kept;
  });
}

void WriterSession::TerminateOffice() {
  state_->Bounded("завершение работы", state_->Limits().call, [&] {
    EndWalk();
    UseDocument({});
    const auto components = desktop_->getComponents()->createEnumeration();
    while (components->hasMoreElements()) {
      Reference<css::util::XCloseable> closeable(components->nextElement(), UNO_QUERY);
      if (closeable.is()) closeable->close(true);
    }
    try {
      desktop_->terminate();
    } catch (const css::lang::DisposedException&) {
      // The instance went down before it could answer.
    }
  });
}

}  // namespace karbex::uno
