#include "export/uno/office_walk.h"

#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <com/sun/star/beans/PropertyValue.hpp>
#include <com/sun/star/configuration/theDefaultProvider.hpp>
#include <com/sun/star/container/XNameAccess.hpp>
#include <com/sun/star/container/XNameContainer.hpp>
#include <com/sun/star/lang/DisposedException.hpp>
#include <com/sun/star/lang/XMultiComponentFactory.hpp>
#include <com/sun/star/script/XLibraryContainer.hpp>
#include <com/sun/star/script/provider/ScriptFrameworkErrorException.hpp>
#include <com/sun/star/script/provider/XScript.hpp>
#include <com/sun/star/script/provider/XScriptProvider.hpp>
#include <com/sun/star/script/provider/theMasterScriptProviderFactory.hpp>
#include <com/sun/star/uno/RuntimeException.hpp>
#include <mutex>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

namespace karbex::uno {

extern const std::string_view kOfficeWalkBasic;

namespace {

using css::uno::Any;
using css::uno::Reference;
using css::uno::Sequence;
using css::uno::UNO_QUERY;
using css::uno::UNO_QUERY_THROW;

std::atomic<unsigned> walksLent{0};

// "Very high": only macros from trusted file locations run; a lent library is in none.
constexpr sal_Int32 kVeryHighMacroSecurity = 3;

constexpr std::string_view kLentPrefix = "KarbexWalk";
constexpr std::string_view kModule = "Walk";
// The first line of every module this program lends: no library of a user's starts with it, so a
// library is known as lent by it, not by its name alone.
constexpr std::string_view kLentMark =
    "REM Lent by Karbex 2004 for one walk and taken back after it: 3f6c1a2e-9b7d-4e58-a0c4-"
    "d21b8e5f7a93\n";

// KarbexWalk<process>_<walk>, as LentRoutine names it.
bool IsLentName(std::string_view name) {
  if (!name.starts_with(kLentPrefix)) return false;
  name.remove_prefix(kLentPrefix.size());
  const auto gap = name.find('_');
  const auto digits = [](std::string_view part) {
    return !part.empty() && part.size() <= 20 &&
           std::all_of(part.begin(), part.end(), [](char c) { return c >= '0' && c <= '9'; });
  };
  return gap != std::string_view::npos && digits(name.substr(0, gap)) &&
         digits(name.substr(gap + 1));
}

// One module, ours, whose source opens with the mark.
bool CarriesMark(const Reference<css::script::XLibraryContainer>& libraries,
                 const rtl::OUString& name) {
  if (!libraries->isLibraryLoaded(name)) libraries->loadLibrary(name);
  Reference<css::container::XNameAccess> modules(libraries->getByName(name), UNO_QUERY);
  if (!modules.is()) return false;
  const auto names = modules->getElementNames();
  if (names.getLength() != 1 || names[0] != ToOUString(kModule)) return false;
  rtl::OUString source;
  modules->getByName(names[0]) >>= source;
  return source.startsWith(ToOUString(kLentMark));
}

Reference<css::script::XLibraryContainer> ApplicationBasic(
    const Reference<css::uno::XComponentContext>& remote) {
  return Reference<css::script::XLibraryContainer>(
      remote->getServiceManager()->createInstanceWithContext(
          "com.sun.star.script.ApplicationScriptLibraryContainer", remote),
      UNO_QUERY_THROW);
}

// The names of the libraries this process has lent and not taken back: no sweep of its own
// removes one. Left alive until the process ends, like the UNO runtime.
std::mutex lentMutex;
auto* const lentNow = new std::vector<rtl::OUString>();

bool LentNow(const rtl::OUString& name) {
  std::lock_guard lock(lentMutex);
  return std::find(lentNow->begin(), lentNow->end(), name) != lentNow->end();
}

// The answer's elements, as Basic hands back an array.
Sequence<Any> Elements(const Any& value) {
  Sequence<Any> elements;
  value >>= elements;
  return elements;
}

// Basic hands back an array of one type of values as a sequence of that type, any other as a
// sequence of Any, and an array of arrays as a sequence of sequences.
template <typename T>
std::optional<std::vector<T>> ListOf(const Any& value) {
  if constexpr (!std::is_same_v<T, Any>) {
    if (Sequence<T> typed; value >>= typed) return std::vector<T>(typed.begin(), typed.end());
  } else {
    if (Sequence<Sequence<Any>> nested; value >>= nested) {
      std::vector<Any> out;
      for (const auto& inner : nested) out.emplace_back(inner);
      return out;
    }
    if (Sequence<Sequence<rtl::OUString>> nested; value >>= nested) {
      std::vector<Any> out;
      for (const auto& inner : nested) out.emplace_back(inner);
      return out;
    }
  }
  Sequence<Any> mixed;
  if (!(value >>= mixed)) return std::nullopt;
  std::vector<T> out;
  for (const Any& element : mixed) {
    T item{};
    if constexpr (std::is_same_v<T, Any>) {
      item = element;
    } else if (!(element >>= item)) {
      return std::nullopt;
    }
    out.push_back(item);
  }
  return out;
}

std::string Utf8Of(const Any& value) {
  rtl::OUString text;
  value >>= text;
  return ToUtf8(text);
}

}  // namespace

LentRoutine::LentRoutine(Reference<css::uno::XComponentContext> remote)
    : remote_(std::move(remote)) {}

LentRoutine::~LentRoutine() { Return(); }

void LentRoutine::Lend() {
  const auto& libraries = libraries_;
  const rtl::OUString name = ToOUString(kLentPrefix) + rtl::OUString::number(getpid()) + "_" +
                             rtl::OUString::number(++walksLent);
  {
    std::lock_guard lock(lentMutex);
    lentNow->push_back(name);
  }
  name_ = name;
  const auto library = libraries->createLibrary(name_);
  library->insertByName(ToOUString(kModule), Any(ToOUString(LentModuleSource())));
}

void LentRoutine::Return() noexcept {
  scripts_.clear();
  if (name_.isEmpty()) return;
  const rtl::OUString name = std::exchange(name_, rtl::OUString());
  try {
    if (!libraries_.is()) libraries_ = ApplicationBasic(remote_);
    if (libraries_->hasByName(name)) libraries_->removeLibrary(name);
  } catch (...) {
    // The instance is gone, or the library with it; the next attach sweeps what stays.
  }
  std::lock_guard lock(lentMutex);
  std::erase(*lentNow, name);
}

void LentRoutine::Forget() noexcept {
  scripts_.clear();
  const rtl::OUString name = std::exchange(name_, rtl::OUString());
  std::lock_guard lock(lentMutex);
  std::erase(*lentNow, name);
}

std::optional<Any> LentRoutine::Call(const char* function, const Sequence<Any>& arguments) {
  Reference<css::script::provider::XScript> script;
  try {
    if (!libraries_.is()) libraries_ = ApplicationBasic(remote_);
    // Another program's attach may have swept the library away since the last call: its
    // scripts are never called again (Writer does not survive a call of one), it is lent anew.
    if (!name_.isEmpty() && !libraries_->hasByName(name_)) Forget();
    if (name_.isEmpty()) Lend();
    const auto known = std::find_if(scripts_.begin(), scripts_.end(),
                                    [&](const auto& entry) { return entry.first == function; });
    if (known != scripts_.end()) {
      script = known->second;
    } else {
      const auto provider =
          css::script::provider::theMasterScriptProviderFactory::get(remote_)->createScriptProvider(
              Any(rtl::OUString()));
      script = provider->getScript("vnd.sun.star.script:" + name_ + "." + ToOUString(kModule) +
                                   "." + rtl::OUString::createFromAscii(function) +
                                   "?language=Basic&location=application");
      scripts_.emplace_back(function, script);
    }
  } catch (const css::lang::DisposedException&) {
    throw;
  } catch (const css::uno::Exception&) {
    Return();
    // An instance without Basic: the bridge does the work.
    return std::nullopt;
  }
  Sequence<sal_Int16> outIndex;
  Sequence<Any> out;
  try {
    return script->invoke(arguments, outIndex, out);
  } catch (const css::script::provider::ScriptFrameworkErrorException&) {
    Return();
    // Refused before it ran (macros off by policy): the bridge does the work.
    return std::nullopt;
  }
}

std::optional<OfficeWalkEnd> RunOfficeWalk(LentRoutine& routine,
                                           const Reference<css::text::XTextDocument>& document,
                                           const Reference<css::text::XText>& body,
                                           Reference<css::text::XTextCursor>& selection,
                                           bool& selectionIsInsert,
                                           const std::vector<OfficeWalkStep>& steps, bool frame) {
  if (steps.empty()) return OfficeWalkEnd{};
  const auto count = static_cast<sal_Int32>(steps.size());
  Sequence<rtl::OUString> find(count);
  Sequence<rtl::OUString> text(count);
  Sequence<sal_Bool> fromStart(count);
  auto* findAt = find.getArray();
  auto* textAt = text.getArray();
  auto* fromStartAt = fromStart.getArray();
  for (sal_Int32 i = 0; i < count; ++i) {
    const OfficeWalkStep& step = steps[static_cast<std::size_t>(i)];
    findAt[i] = ToOUString(step.placeholder);
    textAt[i] = ToOUString(step.text);
    fromStartAt[i] = step.fromStart;
  }
  // Framed, the routine starts from the start of the document whatever the selection was.
  const Any given = selection.is() ? Any(selection) : Any(body);
  const Any arguments[] = {Any(document), Any(body), given,          Any(selectionIsInsert),
                           Any(find),     Any(text), Any(fromStart), Any(frame)};
  const auto answer = routine.Call("FillAll", Sequence<Any>(arguments, 8));
  if (!answer) return std::nullopt;

  const Sequence<Any> end = Elements(*answer);
  sal_Int32 done = -1;
  bool found = false;
  bool isInsert = false;
  Reference<css::text::XTextCursor> cursor;
  std::string told;
  if (end.getLength() == 5) {
    end[0] >>= done;
    end[1] >>= found;
    cursor.set(end[2], UNO_QUERY);
    end[3] >>= isInsert;
    told = Utf8Of(end[4]);
  }
  OfficeWalkEnd result;
  if (told == "unshown") {
    result.frame = WalkFrame::Unshown;
  } else if (told == "done") {
    result.frame = WalkFrame::Done;
  } else if (told != "open") {
    done = -1;
  }
  if (result.frame == WalkFrame::Unshown) {
    if (done == 0) return result;
    done = -1;
  }
  if (done < 0 || done > count || !cursor.is())
    throw css::uno::RuntimeException("the walk inside LibreOffice gave no account of itself");
  selection = cursor;
  selectionIsInsert = isInsert;
  result.done = static_cast<std::size_t>(done);
  result.found = found && done < count;
  return result;
}

std::optional<DocumentSurvey> RunSurvey(
    LentRoutine& routine, const Reference<css::text::XTextDocument>& document,
    const Reference<css::text::XText>& body, const std::vector<std::string>& texts,
    const std::vector<bool>& above, const std::vector<std::pair<std::size_t, std::size_t>>& pairs) {
  if (texts.empty() || above.size() != texts.size()) return std::nullopt;
  const auto count = static_cast<sal_Int32>(texts.size());
  Sequence<rtl::OUString> find(count);
  Sequence<sal_Bool> asked(count);
  for (sal_Int32 i = 0; i < count; ++i) {
    find.getArray()[i] = ToOUString(texts[static_cast<std::size_t>(i)]);
    asked.getArray()[i] = above[static_cast<std::size_t>(i)];
  }
  const auto pairCount = static_cast<sal_Int32>(pairs.size());
  Sequence<sal_Int32> first(pairCount);
  Sequence<sal_Int32> second(pairCount);
  for (sal_Int32 k = 0; k < pairCount; ++k) {
    const auto& [a, b] = pairs[static_cast<std::size_t>(k)];
    if (a >= texts.size() || b >= texts.size()) return std::nullopt;
    first.getArray()[k] = static_cast<sal_Int32>(a);
    second.getArray()[k] = static_cast<sal_Int32>(b);
  }
  const Any arguments[] = {Any(document), Any(body),  Any(find),
                           Any(asked),    Any(first), Any(second)};
  const auto answer = routine.Call("Survey", Sequence<Any>(arguments, 6));
  if (!answer) return std::nullopt;
  const Sequence<Any> parts = Elements(*answer);
  if (parts.getLength() != 5) return std::nullopt;
  const auto found = ListOf<sal_Bool>(parts[0]);
  const auto tables = ListOf<rtl::OUString>(parts[1]);
  const auto cells = ListOf<rtl::OUString>(parts[2]);
  const auto cellsAbove = ListOf<Any>(parts[3]);
  const auto order = ListOf<sal_Int16>(parts[4]);
  const auto size = static_cast<std::size_t>(count);
  if (!found || !tables || !cells || !cellsAbove || !order || found->size() != size ||
      tables->size() != size || cells->size() != size || cellsAbove->size() != size ||
      order->size() != pairs.size())
    return std::nullopt;
  DocumentSurvey survey;
  for (std::size_t i = 0; i < size; ++i) {
    SurveyedText& text = survey.texts.emplace_back();
    text.found = (*found)[i];
    text.table = ToUtf8((*tables)[i]);
    text.cell = ToUtf8((*cells)[i]);
    const auto cellTexts = ListOf<rtl::OUString>((*cellsAbove)[i]);
    if (!cellTexts) return std::nullopt;
    for (const auto& cell : *cellTexts) text.above.push_back(ToUtf8(cell));
  }
  survey.order.assign(order->begin(), order->end());
  return survey;
}

std::string LentModuleSource() { return std::string(kLentMark) + std::string(kOfficeWalkBasic); }

void RemoveLentLibraries(const Reference<css::uno::XComponentContext>& remote) {
  const auto libraries = ApplicationBasic(remote);
  for (const auto& name : libraries->getElementNames()) {
    if (!IsLentName(ToUtf8(name)) || LentNow(name)) continue;
    try {
      if (CarriesMark(libraries, name)) libraries->removeLibrary(name);
    } catch (const css::lang::DisposedException&) {
      throw;
    } catch (const css::uno::Exception&) {
      // A library that will not open (a password, a broken file) is none of ours.
    }
  }
}

bool LentMacrosAllowed(const Reference<css::uno::XComponentContext>& remote) {
  try {
    css::beans::PropertyValue path;
    path.Name = "nodepath";
    path.Value <<= rtl::OUString("/org.openoffice.Office.Common/Security/Scripting");
    const Any argument(path);
    const Reference<css::container::XNameAccess> scripting(
        css::configuration::theDefaultProvider::get(remote)->createInstanceWithArguments(
            "com.sun.star.configuration.ConfigurationAccess", Sequence<Any>(&argument, 1)),
        UNO_QUERY_THROW);
    bool disabled = true;
    sal_Int32 level = kVeryHighMacroSecurity;
    if (!(scripting->getByName("DisableMacrosExecution") >>= disabled)) return false;
    if (!(scripting->getByName("MacroSecurityLevel") >>= level)) return false;
    return !disabled && level < kVeryHighMacroSecurity;
  } catch (const css::lang::DisposedException&) {
    throw;
  } catch (const css::uno::Exception&) {
    // A policy that cannot be read is honoured as the strictest.
    return false;
  }
}

}  // namespace karbex::uno
