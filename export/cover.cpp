#include "export/cover.h"

#include <algorithm>
#include <array>
#include <vector>

#include "export/application_number.h"
#include "export/enterprise_totals.h"
#include "export/export_results.h"

namespace karbex {

namespace {

constexpr std::array<CoverEntry, 16> kCover{{
    {"kvfirma", Detail::EnterpriseName, CoverForm::Line},
    {"kvinn", Detail::EnterpriseInn, CoverForm::Line},
    {"kvgaraz", Detail::DepotName},
    {"kvadres", Detail::DepotAddress},
    {"kvmesta", Detail::StoragePlaces},
    {"kvrezhim", Detail::WorkingMode},
    {"kvnazvanie", Detail::DepotName, CoverForm::Title},
    {"kvnomer", std::nullopt},
    {"kvtip", Detail::SourceType},
    {"kvnaimen", Detail::SourceName},
    {"kvvysota", Detail::SourceHeight},
    {"kvxodin", Detail::SourceX1},
    {"kvyodin", Detail::SourceY1},
    {"kvxdva", Detail::SourceX2},
    {"kvydva", Detail::SourceY2},
    {"kvshirina", Detail::SourceWidth},
}};

constexpr std::string_view kWordJoiner = "\u2060";

bool StartsWithFolded(std::string_view text, std::string_view word) {
  if (text.size() < word.size()) return false;
  for (std::size_t i = 0; i < word.size(); ++i) {
    // The searches ignore the case of Latin letters; the words are lower-case ASCII.
    const char c =
        text[i] >= 'A' && text[i] <= 'Z' ? static_cast<char>(text[i] - 'A' + 'a') : text[i];
    if (c != word[i]) return false;
  }
  return true;
}

}  // namespace

std::span<const CoverEntry> CoverPlaceholders() { return kCover; }

std::string CoverText(std::string_view text) {
  static const std::vector<std::string_view> searched = [] {
    // "st0": the next depot's results walk looks for it past the parts filled before.
    std::vector<std::string_view> words{kApplicationNumberPlaceholder, "ist", "st0"};
    for (const CoverEntry& e : kCover) words.push_back(e.placeholder);
    for (const std::string_view total : TotalsPlaceholders()) words.push_back(total);
    return words;
  }();
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    out += text[i];
    // After the first letter of a searched word, so the word no longer stands whole.
    const bool breaks = std::any_of(searched.begin(), searched.end(), [&](std::string_view w) {
      return StartsWithFolded(text.substr(i), w);
    });
    if (breaks) out += kWordJoiner;
  }
  return out;
}

void ExportCover(WordProcessor& processor, const Worksheet& worksheet) {
  SendCoverWalk(*processor.AttachRunning(), worksheet);
}

void SendCoverWalk(WordSession& session, const Worksheet& worksheet) {
  std::vector<const CoverEntry*> present;
  for (const CoverEntry& e : kCover)
    if (session.Contains(std::string(e.placeholder))) present.push_back(&e);
  if (present.empty()) return;
  SendWalk(session, present.size(),
           [&](std::size_t i) {
             const CoverEntry& e = *present[i];
             const std::string& text = e.detail ? worksheet.Details().Text(*e.detail)
                                                : worksheet.Text(field::SourceNumber);
             if (text.empty() && e.form == CoverForm::Line)
               return WalkStep{
                   e.placeholder,
                   std::string(e.detail == Detail::EnterpriseName ? kNoEnterpriseName : kNoInn)};
             if (e.form == CoverForm::Title && !text.empty())
               return WalkStep{e.placeholder, "«" + CoverText(text) + "»"};
             return WalkStep{e.placeholder, CoverText(text)};
           },
           {});
}

void ExportResultsAndCover(WordProcessor& processor, const Worksheet& worksheet,
                           const WalkProgress& progress) {
  const auto session = processor.AttachRunning();
  SendResultsWalk(*session, worksheet, progress);
  SendCoverWalk(*session, worksheet);
  SendTotalsFromDocument(*session, worksheet.DecimalSeparator());
}

}  // namespace karbex
