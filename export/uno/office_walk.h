// The fill steps of a walk run inside the instance, as one call: a Basic routine is lent to the
// application's libraries under a name of its own for as long as a session keeps it, and removed
// after it. A library that could not be removed (the connection was lost, the program died) is
// swept at the next attach, so none stays in the user's profile.
#pragma once

#include <com/sun/star/script/XLibraryContainer.hpp>
#include <com/sun/star/script/provider/XScript.hpp>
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

// The routine's library, lent to the instance's application Basic by a session for as long as
// it keeps it: made at the first call, removed by Return or when this goes. Its name is new for
// each, so a library that could not be removed never stands in the way; while it is lent, the
// sweep of this program (RemoveLentLibraries) leaves it alone.
class LentRoutine {
 public:
  explicit LentRoutine(css::uno::Reference<css::uno::XComponentContext> remote);
  ~LentRoutine();  // Return, with no bound on time: a caller with a deadline returns it first
  LentRoutine(const LentRoutine&) = delete;
  LentRoutine& operator=(const LentRoutine&) = delete;

  // The module's function with these arguments; nothing when the instance cannot or will not run
  // it (no Basic, macros refused). A lost connection throws. Only while the caller holds the
  // instance's export lock, so no sweep removes the library between its check and the call.
  std::optional<css::uno::Any> Call(const char* function,
                                    const css::uno::Sequence<css::uno::Any>& arguments);
  // Takes the library back; the next Call lends it anew.
  void Return() noexcept;
  // Leaves the library to the sweep of a later attach, with no call into the instance.
  void Forget() noexcept;

 private:
  void Lend();
  css::uno::Reference<css::uno::XComponentContext> remote_;
  css::uno::Reference<css::script::XLibraryContainer> libraries_;
  rtl::OUString name_;  // empty while nothing is lent
  std::vector<std::pair<std::string, css::uno::Reference<css::script::provider::XScript>>> scripts_;
};

// How the walk's frame went inside the instance (see office_walk.bas).
enum class WalkFrame {
  Unshown,  // the window or the start refused: nothing was done
  Open,     // the steps ran; the start after them is the bridge's
  Done,     // the steps and the start after them
};

// Where the walk inside the instance stopped.
struct OfficeWalkEnd {
  std::size_t done = 0;  // steps done entirely
  bool found = false;    // the search of step `done` is done too; its insert is not
  WalkFrame frame = WalkFrame::Open;
};

// Runs EditFind then Insert for each step in order, from the selection, by the rules of
// WriterSession, and leaves the selection where the walk left it. A step `fromStart` searches
// from the start of the main text instead and is left out when the main text lacks its
// placeholder. Texts are inserted as given. Stops early at a call the document refuses. With
// `frame`, AppShow and StartOfDocument before the steps and StartOfDocument after them go into
// the same call (the selection passed in is then not used). Nothing when the instance cannot or
// will not run the routine (no step was done then); a lost connection throws.
struct OfficeWalkStep {
  std::string placeholder;
  std::string text;
  bool fromStart = false;
};
std::optional<OfficeWalkEnd> RunOfficeWalk(
    LentRoutine& routine, const css::uno::Reference<css::text::XTextDocument>& document,
    const css::uno::Reference<css::text::XText>& body,
    css::uno::Reference<css::text::XTextCursor>& selection, bool& selectionIsInsert,
    const std::vector<OfficeWalkStep>& steps, bool frame);

// What one look at the document found of a text, by the rules of WriterSession's searches: its
// first occurrence from the start, when that is in the main text, and there its table's and
// cell's names ("" outside a table) and, when asked for, the texts of the cells above it.
struct SurveyedText {
  bool found = false;
  std::string table;
  std::string cell;
  std::vector<std::string> above;
};
struct DocumentSurvey {
  std::vector<SurveyedText> texts;  // one for each text asked
  std::vector<int> order;           // compareRegionStarts of each pair of texts found, else 0
};
// One call of the routine; nothing when it could not answer (the bridge asks each itself).
std::optional<DocumentSurvey> RunSurvey(
    LentRoutine& routine, const css::uno::Reference<css::text::XTextDocument>& document,
    const css::uno::Reference<css::text::XText>& body, const std::vector<std::string>& texts,
    const std::vector<bool>& above, const std::vector<std::pair<std::size_t, std::size_t>>& pairs);

// Removes the libraries that walks lent to the instance's application Basic and could not take
// back, each known by its name and by the mark its module opens with; a user's library, whatever
// its name, stays, and so does one a session of this process still holds. Only while no walk into
// the instance runs.
void RemoveLentLibraries(const css::uno::Reference<css::uno::XComponentContext>& remote);

// What the one module of a lent library holds: the mark, then the routine.
std::string LentModuleSource();

// Whether the user's macro policy, as the instance has loaded it, lets a lent routine run: not
// with macro execution disabled, nor at the "very high" security level, which runs macros only
// from trusted locations. A policy that cannot be read forbids.
bool LentMacrosAllowed(const css::uno::Reference<css::uno::XComponentContext>& remote);

}  // namespace karbex::uno
