#include "export/enterprise_totals.h"

#include <vector>

#include "base/errors.h"
#include "export/walk.h"
#include "worksheet/number_text.h"

namespace karbex {

namespace {

constexpr std::array<std::string_view, 2 * kSummaryRows> kTotals{
    "kvitogag", "kvitogat", "kvitogbg", "kvitogbt", "kvitogcg", "kvitogct", "kvitogdg", "kvitogdt",
    "kvitogeg", "kvitoget", "kvitogfg", "kvitogft", "kvitoggg", "kvitoggt", "kvitoghg", "kvitoght",
    "kvitogjg", "kvitogjt", "kvitogkg", "kvitogkt", "kvitoglg", "kvitoglt", "kvitogmg", "kvitogmt"};

}  // namespace

std::span<const std::string_view> TotalsPlaceholders() { return kTotals; }

void SendTotalsWalk(WordSession& session, const TotalsTexts& texts) {
  if (!session.Contains(std::string(kTotals.front()))) return;
  SendWalk(session, kTotals.size(),
           [&](std::size_t i) {
             return WalkStep{kTotals[i], texts[i]};
           },
           {});
}

void SendTotalsFromDocument(WordSession& session, char separator) {
  // "ist" first: a part left to fill has it on the cover, near the start.
  if (session.Contains("ist") || !session.Contains(std::string(kTotals.front()))) return;
  const auto tables =
      session.TablesHolding(std::string(kSummaryTableHead), std::string(kSummaryTableRows));
  if (!tables) return;
  std::array<Real, kTotals.size()> sums{};
  std::size_t parts = 0;
  for (const WordSession::CellRows& rows : *tables) {
    // A table of the rows in their order, code by code; the totals' own table is left out.
    bool summary = rows.size() == kSummaryRows;
    for (std::size_t r = 0; summary && r < rows.size(); ++r)
      summary = rows[r].size() == 4 && rows[r][0] == kSummary[r].code;
    if (!summary || rows[0][2] == kTotals.front()) continue;
    for (std::size_t r = 0; r < kSummaryRows; ++r) {
      for (std::size_t c = 0; c < 2; ++c) {
        const std::string& text = rows[r][2 + c];
        try {
          sums[2 * r + c] += ParseNumber(text, separator);
        } catch (const CalcError&) {
          throw WordError("Итоги по предприятию не заполнены: в таблице выбросов гаража № " +
                          std::to_string(parts + 1) + " вместо числа стоит «" + text + "».");
        }
      }
    }
    ++parts;
  }
  if (parts == 0) return;
  TotalsTexts texts;
  for (std::size_t i = 0; i < sums.size(); ++i) texts[i] = ResultText(sums[i], separator);
  SendTotalsWalk(session, texts);
}

}  // namespace karbex
