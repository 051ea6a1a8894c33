#include "export/uno/macro_stripping.h"

#include <com/sun/star/beans/PropertyValue.hpp>
#include <com/sun/star/container/XNameContainer.hpp>
#include <com/sun/star/container/XNameReplace.hpp>
#include <com/sun/star/document/XEmbeddedScripts.hpp>
#include <com/sun/star/document/XEventsSupplier.hpp>
#include <com/sun/star/script/XLibraryContainer.hpp>

namespace karbex::uno {

namespace {

using css::uno::Reference;
using css::uno::UNO_QUERY;

void RemoveLibraries(const Reference<css::script::XLibraryContainer>& libraries) {
  if (!libraries.is()) return;
  for (const auto& name : libraries->getElementNames()) {
    if (name != "Standard") {
      libraries->removeLibrary(name);
      continue;
    }
    // The standard library cannot go; its modules can.
    if (!libraries->isLibraryLoaded(name)) libraries->loadLibrary(name);
    Reference<css::container::XNameContainer> modules(libraries->getByName(name), UNO_QUERY);
    if (!modules.is()) continue;
    for (const auto& module : modules->getElementNames()) modules->removeByName(module);
  }
}

}  // namespace

void StripMacros(const Reference<css::text::XTextDocument>& document) {
  if (Reference<css::document::XEmbeddedScripts> scripts{document, UNO_QUERY}; scripts.is()) {
    RemoveLibraries(
        Reference<css::script::XLibraryContainer>(scripts->getBasicLibraries(), UNO_QUERY));
    RemoveLibraries(
        Reference<css::script::XLibraryContainer>(scripts->getDialogLibraries(), UNO_QUERY));
  }
  if (Reference<css::document::XEventsSupplier> supplier{document, UNO_QUERY}; supplier.is()) {
    const auto events = supplier->getEvents();
    for (const auto& name : events->getElementNames())
      events->replaceByName(name, css::uno::Any(css::uno::Sequence<css::beans::PropertyValue>()));
  }
}

}  // namespace karbex::uno
