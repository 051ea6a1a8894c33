// The cover walk: the depot's details into the row of the report's cover that the depot's
// results walk has just given its source number, the enterprise's name and ИНН into the line
// "Предприятие:", and in the depot's part its name after the part's title and the table of its
// emission source. Its placeholders are Latin words without digits that hold neither "pr" nor
// "ist", so no search of the results walk or of the application number can ever take one.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "export/walk.h"
#include "export/word_session.h"
#include "worksheet/worksheet.h"

namespace karbex {

// How a place shows its text.
enum class CoverForm {
  Cell,   // as it is; empty leaves the cell empty
  Line,   // inside a line of text; empty leaves the form's blank line
  Title,  // after the part's title: in quotes, and nothing when empty
};

struct CoverEntry {
  std::string_view placeholder;
  std::optional<Detail> detail;  // none: the SourceNumber cell
  CoverForm form = CoverForm::Cell;
};

// In the order they stand in the document: the enterprise's line, the cells of the depot's row
// on the cover, then the name in its part's title and the cells of its source table.
std::span<const CoverEntry> CoverPlaceholders();

// What the enterprise's line gets from a depot without the name: the blank line of the form.
inline constexpr std::string_view kNoEnterpriseName =
    "________________________________________________";
// The same for the ИНН (ten or twelve digits).
inline constexpr std::string_view kNoInn = "______________";

// The detail as its cover cell receives it: a word joiner (U+2060, invisible) inside every
// occurrence of a word that a later search may look for ("pr", "ist", "st0", a cover
// placeholder), so
// that a name such as "PROFI" is never taken for a placeholder when the application number or
// the next depot is exported after it.
std::string CoverText(std::string_view text);

// Fills the placeholders of CoverPlaceholders that the active document holds, the first
// occurrence of each, in order. A document with none of them (a form of the user's own) gets
// nothing and that is no failure. Failures of the word processor throw WordError.
void ExportCover(WordProcessor& processor, const Worksheet& worksheet);
// The same walk into a session already attached.
void SendCoverWalk(WordSession& session, const Worksheet& worksheet);

// The results walk, then the cover walk. A session that fills in one call gets both as one
// call, the cover's places searched from the start and left out where the document lacks them.
void SendResultsAndCoverWalk(WordSession& session, const Worksheet& worksheet);

// "Экспорт данных" of the window: the results walk, the cover walk and, after the last part, the
// enterprise's totals (SendTotalsFromDocument), over one connection.
void ExportResultsAndCover(WordProcessor& processor, const Worksheet& worksheet,
                           const WalkProgress& progress = {});
// The same, into a session already attached.
void ExportResultsAndCover(WordSession& session, const Worksheet& worksheet,
                           const WalkProgress& progress = {});

}  // namespace karbex
