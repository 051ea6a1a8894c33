#include "export/enterprise_totals.h"

#include "export/walk.h"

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

}  // namespace karbex
