#include "export/cover.h"

#include <algorithm>
#include <array>
#include <vector>

#include "export/application_number.h"
#include "export/enterprise_totals.h"
#include "export/export_results.h"
#include "export/results_placeholders.h"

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

namespace {

// The cells of the depot's row on the cover, beside its source number.
bool InCoverRow(const CoverEntry& e) {
  return e.form == CoverForm::Cell &&
         (e.detail == Detail::DepotName || e.detail == Detail::DepotAddress ||
          e.detail == Detail::StoragePlaces || e.detail == Detail::WorkingMode);
}

std::vector<const CoverEntry*> PresentEntries(WordSession& session) {
  std::vector<const CoverEntry*> present;
  for (const CoverEntry& e : kCover)
    if (session.Contains(std::string(e.placeholder))) present.push_back(&e);
  return present;
}

std::string CoverStepText(const CoverEntry& e, const Worksheet& worksheet) {
  const std::string& text =
      e.detail ? worksheet.Details().Text(*e.detail) : worksheet.Text(field::SourceNumber);
  if (text.empty() && e.form == CoverForm::Line)
    return std::string(e.detail == Detail::EnterpriseName ? kNoEnterpriseName : kNoInn);
  if (e.form == CoverForm::Title && !text.empty()) return "«" + CoverText(text) + "»";
  return CoverText(text);
}

void SendCoverWalk(WordSession& session, const Worksheet& worksheet,
                   const std::vector<const CoverEntry*>& present, const WalkProgress& progress) {
  if (present.empty()) return;
  SendWalk(
      session, present.size(),
      [&](std::size_t i) {
        return WalkStep{present[i]->placeholder, CoverStepText(*present[i], worksheet)};
      },
      progress);
}

// The results, then the cover's places, as one call into the instance: each place searched
// from the start, where the walk of the cover would have found it.
std::vector<WordSession::FillStep> ResultsAndCoverSteps(
    const Worksheet& worksheet, const std::vector<const CoverEntry*>& present) {
  std::vector<WordSession::FillStep> steps;
  for (const ResultsEntry& e : ResultsPlaceholders())
    steps.push_back({std::string(e.placeholder), SourceText(worksheet, e)});
  for (const CoverEntry* e : present)
    steps.push_back({std::string(e->placeholder), CoverStepText(*e, worksheet), true});
  return steps;
}

}  // namespace

void SendCoverWalk(WordSession& session, const Worksheet& worksheet) {
  SendCoverWalk(session, worksheet, PresentEntries(session), {});
}

namespace {

std::vector<const CoverEntry*> AllEntries() {
  std::vector<const CoverEntry*> all;
  for (const CoverEntry& e : kCover) all.push_back(&e);
  return all;
}

}  // namespace

void SendResultsAndCoverWalk(WordSession& session, const Worksheet& worksheet) {
  if (!session.WillFillInOneCall()) {
    SendResultsWalk(session, worksheet);
    SendCoverWalk(session, worksheet);
    return;
  }
  // Every place of the cover, searched from the start: one the form lacks is left out there.
  SendStepsInOneCall(session, ResultsAndCoverSteps(worksheet, AllEntries()), {}, [&] {
    session.Foresee(ResultsDocumentQuestions());
    CheckResultsDocument(session, worksheet);
  });
}

void ExportResultsAndCover(WordProcessor& processor, const Worksheet& worksheet,
                           const WalkProgress& progress) {
  ExportResultsAndCover(*processor.AttachRunning(), worksheet, progress);
}

void ExportResultsAndCover(WordSession& session, const Worksheet& worksheet,
                           const WalkProgress& progress) {
  const auto& source = ResultsPlaceholders().front().placeholder;
  const auto check = [&](const std::vector<const CoverEntry*>& present) {
    // Each earlier depot's results went with its cover row: the first empty row of the cover
    // is the one of the first empty source number. A stall between the two walks leaves them
    // apart, and this depot's details would land in the row of the one before.
    for (const CoverEntry* e : present) {
      if (InCoverRow(*e) && !session.InOneRow(std::string(e->placeholder), std::string(source)))
        throw WordError(std::string(kPartlyFilled));
    }
    // A cover walk that broke off inside the depot's part left its title filled and the rest of
    // its places there for the next depot.
    const auto part = std::find_if(present.begin(), present.end(),
                                   [](const CoverEntry* e) { return e->form == CoverForm::Title; });
    if (part != present.end() && session.FoundBefore(std::string(present.back()->placeholder),
                                                     std::string((*part)->placeholder)))
      throw WordError(std::string(kPartlyFilled));
  };
  // One count over the walks, the totals one step: the bar is full only once all are done.
  std::size_t total = 0;
  const auto from = [&](std::size_t before) -> WalkProgress {
    if (!progress) return {};
    return [&progress, before, &total](std::size_t done, std::size_t) {
      progress(before + done, total);
    };
  };
  if (session.WillFillInOneCall()) {
    // Every place of the cover, searched from the start, is left out there where the form
    // lacks it: which are there is learnt inside the walk's bracket, with the other checks.
    const auto steps = ResultsAndCoverSteps(worksheet, AllEntries());
    total = steps.size() + 1;
    SendStepsInOneCall(session, steps, from(0), [&] {
      auto questions = ResultsDocumentQuestions();
      for (const CoverEntry& e : kCover) {
        questions.texts.emplace_back(e.placeholder);
        for (const CoverEntry& title : kCover) {
          if (title.form == CoverForm::Title)
            questions.before.emplace_back(e.placeholder, title.placeholder);
        }
      }
      session.Foresee(questions);
      const auto present = PresentEntries(session);
      CheckResultsDocument(session, worksheet);
      check(present);
    });
  } else {
    const auto present = PresentEntries(session);
    total = ResultsPlaceholders().size() + present.size() + 1;
    SendResultsWalk(session, worksheet, from(0), [&] { check(present); });
    SendCoverWalk(session, worksheet, present, from(ResultsPlaceholders().size()));
  }
  SendTotalsFromDocument(session, worksheet.DecimalSeparator());
  if (progress) progress(total, total);
}

}  // namespace karbex
