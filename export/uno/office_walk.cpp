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
#include <string_view>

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

// KarbexWalk<process>_<walk>, as LentLibrary names it.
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

// The routine's library, in the application's Basic libraries while the walk runs. Its name is
// new for each walk, so a library that could not be removed never stands in the way.
class LentLibrary {
 public:
  explicit LentLibrary(const Reference<css::uno::XComponentContext>& remote)
      : name_(ToOUString(kLentPrefix) + rtl::OUString::number(getpid()) + "_" +
              rtl::OUString::number(++walksLent)),
        libraries_(ApplicationBasic(remote)) {
    const auto library = libraries_->createLibrary(name_);
    created_ = true;
    library->insertByName(ToOUString(kModule), Any(ToOUString(LentModuleSource())));
  }
  ~LentLibrary() {
    if (!created_) return;
    try {
      libraries_->removeLibrary(name_);
    } catch (...) {
      // The instance is gone, or the library with it.
    }
  }
  LentLibrary(const LentLibrary&) = delete;
  LentLibrary& operator=(const LentLibrary&) = delete;

  rtl::OUString ScriptUrl() const {
    return "vnd.sun.star.script:" + name_ + ".Walk.FillAll?language=Basic&location=application";
  }

 private:
  rtl::OUString name_;
  Reference<css::script::XLibraryContainer> libraries_;
  bool created_ = false;
};

}  // namespace

std::optional<OfficeWalkEnd> RunOfficeWalk(const Reference<css::uno::XComponentContext>& remote,
                                           const Reference<css::text::XTextDocument>& document,
                                           const Reference<css::text::XText>& body,
                                           const Reference<css::text::XTextCursor>& start,
                                           Reference<css::text::XTextCursor>& selection,
                                           bool& selectionIsInsert,
                                           const std::vector<OfficeWalkStep>& steps) {
  if (steps.empty()) return OfficeWalkEnd{};
  std::optional<LentLibrary> library;
  Reference<css::script::provider::XScript> script;
  try {
    library.emplace(remote);
    const auto provider =
        css::script::provider::theMasterScriptProviderFactory::get(remote)->createScriptProvider(
            Any(rtl::OUString()));
    script = provider->getScript(library->ScriptUrl());
  } catch (const css::lang::DisposedException&) {
    throw;
  } catch (const css::uno::Exception&) {
    // An instance without Basic: the bridge does the walk.
    return std::nullopt;
  }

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
  const Any arguments[] = {Any(document), Any(body), Any(selection), Any(selectionIsInsert),
                           Any(find),     Any(text), Any(start),     Any(fromStart)};
  Sequence<sal_Int16> outIndex;
  Sequence<Any> out;
  Any answer;
  try {
    answer = script->invoke(Sequence<Any>(arguments, 8), outIndex, out);
  } catch (const css::script::provider::ScriptFrameworkErrorException&) {
    // Refused before it ran (macros off by policy): the bridge does the walk.
    return std::nullopt;
  }

  Sequence<Any> end;
  sal_Int32 done = -1;
  bool found = false;
  bool isInsert = false;
  Reference<css::text::XTextCursor> cursor;
  if (answer >>= end; end.getLength() == 4) {
    end[0] >>= done;
    end[1] >>= found;
    cursor.set(end[2], UNO_QUERY);
    end[3] >>= isInsert;
  }
  if (done < 0 || done > count || !cursor.is())
    throw css::uno::RuntimeException("the walk inside LibreOffice gave no account of itself");
  selection = cursor;
  selectionIsInsert = isInsert;
  return OfficeWalkEnd{static_cast<std::size_t>(done), found && done < count};
}

std::string LentModuleSource() { return std::string(kLentMark) + std::string(kOfficeWalkBasic); }

void RemoveLentLibraries(const Reference<css::uno::XComponentContext>& remote) {
  const auto libraries = ApplicationBasic(remote);
  for (const auto& name : libraries->getElementNames()) {
    if (!IsLentName(ToUtf8(name))) continue;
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
