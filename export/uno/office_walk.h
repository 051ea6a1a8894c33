// The fill steps of a walk run inside the instance, as one call: a Basic routine is lent to the
// application's libraries under a name of its own for the length of the walk, and removed after
// it. A library that could not be removed (the connection was lost) is swept at the next attach,
// so none stays in the user's profile.
#pragma once

#include <com/sun/star/text/XText.hpp>
#include <com/sun/star/text/XTextCursor.hpp>
#include <com/sun/star/text/XTextDocument.hpp>
#include <cstddef>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "export/uno/uno_connection.h"

namespace karbex::uno {

// Where the walk inside the instance stopped.
struct OfficeWalkEnd {
  std::size_t done = 0;  // steps done entirely
  bool found = false;    // the search of step `done` is done too; its insert is not
};

// Runs EditFind then Insert for each step in order, from the selection, by the rules of
// WriterSession, and leaves the selection where the walk left it. A step `fromStart` searches
// from `start` (a cursor at the start of the main text) instead and is left out when the main
// text lacks its placeholder. Texts are inserted as given. Stops early at a call the document
// refuses. Nothing when the instance cannot or will not run the routine (no step was done then);
// a lost connection throws.
struct OfficeWalkStep {
  std::string placeholder;
  std::string text;
  bool fromStart = false;
};
std::optional<OfficeWalkEnd> RunOfficeWalk(
    const css::uno::Reference<css::uno::XComponentContext>& remote,
    const css::uno::Reference<css::text::XTextDocument>& document,
    const css::uno::Reference<css::text::XText>& body,
    const css::uno::Reference<css::text::XTextCursor>& start,
    css::uno::Reference<css::text::XTextCursor>& selection, bool& selectionIsInsert,
    const std::vector<OfficeWalkStep>& steps);

// Removes the libraries that walks lent to the instance's application Basic and could not take
// back, each known by its name and by the mark its module opens with; a user's library, whatever
// its name, stays. Only while no walk into the instance runs.
void RemoveLentLibraries(const css::uno::Reference<css::uno::XComponentContext>& remote);

// What the one module of a lent library holds: the mark, then the routine.
std::string LentModuleSource();

// Whether the user's macro policy, as the instance has loaded it, lets a lent routine run: not
// with macro execution disabled, nor at the "very high" security level, which runs macros only
// from trusted locations. A policy that cannot be read forbids.
bool LentMacrosAllowed(const css::uno::Reference<css::uno::XComponentContext>& remote);

}  // namespace karbex::uno
