// The cover walk: the details of a depot into the cover's placeholders the document holds, in
// order; nothing at all for a document without them; texts that no later search can mistake.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "export/cover.h"
#include "export/results_placeholders.h"
#include "tests/support/scripted_word_processor.h"

namespace karbex {
namespace {

const std::string kJoiner = "\u2060";

std::vector<std::pair<std::string, std::string>> Fills(const std::vector<WordCommand>& commands) {
  std::vector<std::pair<std::string, std::string>> fills;
  for (std::size_t i = 0; i + 1 < commands.size(); ++i) {
    if (commands[i].name == "EditFind" && commands[i + 1].name == "Insert")
      fills.emplace_back(*commands[i].argument, *commands[i + 1].argument);
  }
  return fills;
}

TEST(CoverText, BreaksEveryWordALaterSearchLooksFor) {
  const std::pair<const char*, std::string> cases[] = {
      {"Гараж № 1, ул. Мира", "Гараж № 1, ул. Мира"},
      {"ООО «PROFI»", "ООО «P" + kJoiner + "ROFI»"},
      {"Distillery", "Di" + kJoiner + "stillery"},
      {"pprist", "pp" + kJoiner + "ri" + kJoiner + "st"},
      {"KvGaraz 2", "K" + kJoiner + "vGaraz 2"},
      {"p", "p"},
      {"", ""},
  };
  for (const auto& [text, want] : cases) EXPECT_EQ(CoverText(text), want) << text;
}

TEST(CoverPlaceholders, NoSearchOfTheOtherWalksCanFindOne) {
  for (const CoverEntry& c : CoverPlaceholders()) {
    const std::string p(c.placeholder);
    EXPECT_EQ(p.find("pr"), std::string::npos) << p;
    for (const ResultsEntry& r : ResultsPlaceholders())
      EXPECT_EQ(p.find(r.placeholder), std::string::npos) << p << " holds " << r.placeholder;
    for (const CoverEntry& other : CoverPlaceholders()) {
      if (&other != &c) {
        EXPECT_EQ(p.find(other.placeholder), std::string::npos) << p;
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
  details.Set(Detail::SourceHeight, "2");  // not on the cover
  sheet.SetDetails(details);

  struct Case {
    const char* name;
    std::vector<std::string> lacking;
    std::vector<std::pair<std::string, std::string>> fills;
  };
  const Case cases[] = {
      {"first depot",
       {},
       {{"kvfirma", "ООО «Автобаза»"},
        {"kvgaraz", "Гараж на Мира"},
        {"kvadres", ""},
        {"kvmesta", "40"},
        {"kvrezhim", "круглосуточно"}}},
      // The enterprise's line was filled by the depot before.
      {"later depot",
       {"kvfirma"},
       {{"kvgaraz", "Гараж на Мира"},
        {"kvadres", ""},
        {"kvmesta", "40"},
        {"kvrezhim", "круглосуточно"}}},
      {"a form of the user's own", {"kvfirma", "kvgaraz", "kvadres", "kvmesta", "kvrezhim"}, {}},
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

TEST(ExportCover, AnEnterpriseWithoutANameKeepsTheBlankLineOfTheForm) {
  Worksheet sheet;
  test::ScriptedWordProcessor word;
  ExportCover(word, sheet);
  const auto fills = Fills(word.Commands());
  ASSERT_FALSE(fills.empty());
  EXPECT_EQ(fills.front(), std::make_pair(std::string("kvfirma"), std::string(kNoEnterpriseName)));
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
