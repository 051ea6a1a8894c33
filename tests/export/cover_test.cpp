// The cover walk: the details of a depot into the cover's placeholders the document holds, in
// order; nothing at all for a document without them; texts that no later search can mistake.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "export/cover.h"
#include "export/enterprise_totals.h"
#include "export/results_placeholders.h"
#include "tests/support/scripted_word_processor.h"

namespace karbex {
namespace {

using test::Fills;

const std::string kJoiner = "\u2060";

TEST(CoverText, BreaksEveryWordALaterSearchLooksFor) {
  const std::pair<const char*, std::string> cases[] = {
      {"Гараж № 1, ул. Мира", "Гараж № 1, ул. Мира"},
      {"ООО «PROFI»", "ООО «P" + kJoiner + "ROFI»"},
      {"Distillery", "Di" + kJoiner + "stillery"},
      {"pprist", "pp" + kJoiner + "ri" + kJoiner + "st"},
      {"KvGaraz 2", "K" + kJoiner + "vGaraz 2"},
      // Looked for by the next depot's results walk past this depot's part.
      {"Post01", "Pos" + kJoiner + "t01"},
      {"kvitogag", "k" + kJoiner + "vitogag"},
      {"p", "p"},
      {"", ""},
  };
  for (const auto& [text, want] : cases) EXPECT_EQ(CoverText(text), want) << text;
}

TEST(CoverPlaceholders, NoSearchOfTheOtherWalksCanFindOne) {
  std::vector<std::string_view> places;
  for (const CoverEntry& c : CoverPlaceholders()) places.push_back(c.placeholder);
  for (const std::string_view total : TotalsPlaceholders()) places.push_back(total);
  for (std::size_t i = 0; i < places.size(); ++i) {
    const std::string p(places[i]);
    EXPECT_EQ(p.find("pr"), std::string::npos) << p;
    for (const ResultsEntry& r : ResultsPlaceholders())
      EXPECT_EQ(p.find(r.placeholder), std::string::npos) << p << " holds " << r.placeholder;
    for (std::size_t j = 0; j < places.size(); ++j) {
      if (j != i) {
        EXPECT_EQ(p.find(places[j]), std::string::npos) << p << " holds " << places[j];
      }
    }
  }
}

TEST(ExportCover, FillsThePlacesTheDocumentHoldsInCoverOrder) {
  Worksheet sheet;
  DepotDetails details;
  details.Set(Detail::EnterpriseName, "ООО «Автобаза»");
  details.Set(Detail::DepotName, "Гараж на Мира");
  details.Set(Detail::StoragePlaces, "40");
  details.Set(Detail::WorkingMode, "круглосуточно");
  details.Set(Detail::EnterpriseInn, "6901000000");
  details.Set(Detail::SourceName, "Стоянка");
  details.Set(Detail::SourceHeight, "2");
  sheet.SetDetails(details);
  sheet.SetText(field::SourceNumber, "0007");
  const std::vector<std::pair<std::string, std::string>> part = {{"kvnazvanie", "«Гараж на Мира»"},
                                                                 {"kvnomer", "0007"},
                                                                 {"kvtip", ""},
                                                                 {"kvnaimen", "Стоянка"},
                                                                 {"kvvysota", "2"},
                                                                 {"kvxodin", ""},
                                                                 {"kvyodin", ""},
                                                                 {"kvxdva", ""},
                                                                 {"kvydva", ""},
                                                                 {"kvshirina", ""}};
  const auto withPart = [&](std::vector<std::pair<std::string, std::string>> fills) {
    fills.insert(fills.end(), part.begin(), part.end());
    return fills;
  };

  struct Case {
    const char* name;
    std::vector<std::string> lacking;
    std::vector<std::pair<std::string, std::string>> fills;
  };
  const Case cases[] = {
      {"first depot",
       {},
       withPart({{"kvfirma", "ООО «Автобаза»"},
                 {"kvinn", "6901000000"},
                 {"kvgaraz", "Гараж на Мира"},
                 {"kvadres", ""},
                 {"kvmesta", "40"},
                 {"kvrezhim", "круглосуточно"}})},
      // The enterprise's line was filled by the depot before.
      {"later depot",
       {"kvfirma", "kvinn"},
       withPart({{"kvgaraz", "Гараж на Мира"},
                 {"kvadres", ""},
                 {"kvmesta", "40"},
                 {"kvrezhim", "круглосуточно"}})},
      // A form of the year before: the cover only.
      {"no part places",
       {"kvfirma", "kvinn", "kvnazvanie", "kvnomer", "kvtip", "kvnaimen", "kvvysota", "kvxodin",
        "kvyodin", "kvxdva", "kvydva", "kvshirina"},
       {{"kvgaraz", "Гараж на Мира"},
        {"kvadres", ""},
        {"kvmesta", "40"},
        {"kvrezhim", "круглосуточно"}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    test::ScriptedWordProcessor word;
    for (const std::string& text : c.lacking) word.LackText(text);
    ASSERT_NO_THROW(ExportCover(word, sheet));
    auto want = c.fills;
    for (auto& [p, t] : want)
      if (t.empty()) t = " ";  // an empty text is sent as one blank
    EXPECT_EQ(Fills(word.Commands()), want);
    if (want.empty()) {
      EXPECT_TRUE(word.Commands().empty()) << "not even AppShow";
      EXPECT_EQ(word.WalksBegun(), 0);
    } else {
      EXPECT_EQ(word.Commands().front().name, "AppShow");
      EXPECT_EQ(word.WalksBegun(), 1);
      EXPECT_EQ(word.WalksEnded(), 1);
    }
  }
}

TEST(ExportCover, AnEnterpriseWithoutANameKeepsTheBlankLinesOfTheForm) {
  Worksheet sheet;
  test::ScriptedWordProcessor word;
  ExportCover(word, sheet);
  const auto fills = Fills(word.Commands());
  ASSERT_GE(fills.size(), 7u);
  EXPECT_EQ(fills[0], std::make_pair(std::string("kvfirma"), std::string(kNoEnterpriseName)));
  EXPECT_EQ(fills[1], std::make_pair(std::string("kvinn"), std::string(kNoInn)));
  // A part's title without a name gets no empty quotes.
  EXPECT_EQ(fills[6], std::make_pair(std::string("kvnazvanie"), std::string(" ")));
}

TEST(ExportCover, AFormWithoutAnyPlaceGetsNothing) {
  Worksheet sheet;
  test::ScriptedWordProcessor word;
  for (const CoverEntry& e : CoverPlaceholders()) word.LackText(std::string(e.placeholder));
  ASSERT_NO_THROW(ExportCover(word, sheet));
  EXPECT_TRUE(word.Commands().empty()) << "not even AppShow";
  EXPECT_EQ(word.WalksBegun(), 0);
}

// A session that fills in one call, as the instance's lent routine does: what it is given, and
// the plain per-step replay (WordSession::FillSteps) into a recording of its own.
class OneCallSession : public WordSession {
 public:
  void FileNew(const std::string&) override {}
  void AppMaximize() override {}
  void AppShow() override { Note("AppShow"); }
  void StartOfDocument() override { Note("StartOfDocument"); }
  void EditFind(const std::string& text) override { Note("EditFind", text); }
  void Insert(const std::string& text) override { Note("Insert", text); }
  bool Contains(const std::string& text) override { return !lacking.contains(text); }
  void BeginWalk(std::size_t steps) override { begun.push_back(steps); }
  bool FillsInOneCall() const override { return true; }
  bool WillFillInOneCall() override { return true; }
  void FillSteps(const std::vector<FillStep>& steps) override {
    calls.push_back(steps);
    WordSession::FillSteps(steps);
  }

  std::set<std::string> lacking;
  std::vector<std::size_t> begun;
  std::vector<std::vector<FillStep>> calls;
  std::vector<WordCommand> commands;

 private:
  void Note(const char* name, std::optional<std::string> argument = std::nullopt) {
    commands.push_back({name, std::move(argument)});
  }
};

TEST(ResultsAndCover, OneCallTakesBothWalksTheCoverSearchedFromTheStart) {
  Worksheet sheet;
  DepotDetails details;
  details.Set(Detail::DepotName, "Гараж на Мира");
  sheet.SetDetails(details);
  OneCallSession session;
  session.lacking = {"kvfirma", "kvinn"};  // filled by the depot before
  SendResultsAndCoverWalk(session, sheet);
  const std::size_t results = ResultsPlaceholders().size(), cover = CoverPlaceholders().size();
  ASSERT_EQ(session.calls.size(), 1u);
  EXPECT_EQ(session.begun, std::vector<std::size_t>{results + cover});
  const auto& steps = session.calls.front();
  ASSERT_EQ(steps.size(), results + cover);
  EXPECT_EQ(steps.front().placeholder, "ist");
  EXPECT_FALSE(steps[results - 1].fromStart);
  for (std::size_t i = results; i < steps.size(); ++i) {
    EXPECT_EQ(steps[i].placeholder, CoverPlaceholders()[i - results].placeholder);
    EXPECT_TRUE(steps[i].fromStart) << steps[i].placeholder;
  }
  EXPECT_EQ(steps[results + 2].text, "Гараж на Мира");
  // Replayed step by step, a place the document lacks is left out and each other one is
  // searched from the start.
  const auto fills = Fills(session.commands);
  ASSERT_EQ(fills.size(), results + cover - 2);
  EXPECT_EQ(fills[results].first, "kvgaraz");
  const auto kvgaraz = std::find(session.commands.begin(), session.commands.end(),
                                 WordCommand{"EditFind", "kvgaraz"});
  ASSERT_NE(kvgaraz, session.commands.begin());
  EXPECT_EQ(*(kvgaraz - 1), (WordCommand{"StartOfDocument", std::nullopt}));
}

TEST(ExportCover, AFailureOfTheWordProcessorReachesTheCaller) {
  Worksheet sheet;
  test::ScriptedWordProcessor absent(false);
  EXPECT_THROW(ExportCover(absent, sheet), WordError);
  test::ScriptedWordProcessor refusing;
  refusing.FailCommandAt(3, "отказ");
  EXPECT_THROW(ExportCover(refusing, sheet), WordError);
}

}  // namespace
}  // namespace karbex
