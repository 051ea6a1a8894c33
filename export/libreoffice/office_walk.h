// The fill steps of a walk run inside the instance, as one call: a Basic routine is lent to the
// application's libraries for the length of the walk. Only for instances on a profile of this
// program's own; the user's own profile is never touched.
#pragma once

#include <com/sun/star/text/XText.hpp>
#include <com/sun/star/text/XTextCursor.hpp>
#include <com/sun/star/text/XTextDocument.hpp>
#include <cstddef>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "export/libreoffice/uno_connection.h"

namespace karbex::uno {

// Where the walk inside the instance stopped.
struct OfficeWalkEnd {
  std::size_t done = 0;  // steps done entirely
  bool found = false;    // the search of step `done` is done too; its insert is not
};

// Runs EditFind then Insert for each (placeholder, text) in order, from the selection, by the
// rules of WriterSession, and leaves the selection where the walk left it. Texts are inserted
// as given. Stops early at a call the document refuses. Nothing when the instance cannot run the
// routine (no step was done then); a lost connection throws.
std::optional<OfficeWalkEnd> RunOfficeWalk(
    const css::uno::Reference<css::uno::XComponentContext>& remote,
    const css::uno::Reference<css::text::XTextDocument>& document,
    const css::uno::Reference<css::text::XText>& body,
    css::uno::Reference<css::text::XTextCursor>& selection, bool& selectionIsInsert,
    const std::vector<std::pair<std::string, std::string>>& steps);

}  // namespace karbex::uno
