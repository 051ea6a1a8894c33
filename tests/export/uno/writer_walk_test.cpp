#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "export/walk.h"
#include "office_fixture.h"

namespace karbex::test {
namespace {

// Placeholders in body text, in a table cell and a table nested in it, and in the places the
// search must not count: header, footer, a frame, a table inside that frame and a footnote.
const std::string kBody = R"(<text:p>Start aa1 then AA2 then bb1.</text:p>
<text:p><draw:frame draw:name="F1" text:anchor-type="paragraph" svg:width="8cm" svg:height="4cm">
<draw:text-box><text:p>frame fr1</text:p><table:table table:name="InFrame">
<table:table-column/><table:table-row><table:table-cell><text:p>tf1</text:p></table:table-cell>
</table:table-row></table:table></draw:text-box></draw:frame>after frame cc1</text:p>
<table:table table:name="T1"><table:table-column table:number-columns-repeated="2"/>
<table:table-row><table:table-cell><text:p>cell t1</text:p></table:table-cell>
<table:table-cell><text:p>cell t2</text:p><table:table table:name="Nested"><table:table-column/>
<table:table-row><table:table-cell><text:p>n1</text:p></table:table-cell></table:table-row>
</table:table></table:table-cell></table:table-row></table:table>
<text:p>end dd1 x<text:note text:id="n1" text:note-class="footnote"><text:note-citation>1</text:note-citation>
<text:note-body><text:p>note fn1</text:p></text:note-body></text:note></text:p>)";

const Steps kSteps = {
    {"aa1", "Ж1"},  {"aa2", "Ж2"},  {"hd1", "Ж3"},  {"bb1", "Ж4"},  {"fr1", "Ж5"},
    {"tf1", "Ж6"},  {"cc1", "Ж7"},  {"t1", "Ж8"},   {"t2", ""},     {"n1", "Ж10"},
    {"ff1", "Ж11"}, {"dd1", "Ж12"}, {"fn1", "Ж14"}, {"aa1", "Ж13"},
};

class WriterWalk : public ::testing::Test {
 protected:
  void SetUp() override {
    const auto file = WriteFile(
        "walk.fodt", FlatDocument(kBody, "<text:p>head hd1</text:p>", "<text:p>foot ff1</text:p>"));
    session_ = SharedOffice().AttachRunning();
    session_->FileNew(file.string());
    before_ = SharedOffice().ActiveDocumentText();
  }
  void TearDown() override { SharedOffice().CloseActiveDocument(); }

  void Walk(const Steps& steps) {
    SendWalk(*session_, steps.size(),
             [&](std::size_t i) {
               return WalkStep{steps[i].first, steps[i].second};
             },
             {});
  }

  std::string SavedXml() {
    const auto file = TestFolder() / "walk-saved.fodt";
    SharedOffice().SaveActiveDocument(file);
    return ReadFile(file);
  }

  static std::string FirstParagraph() {
    const std::string text = SharedOffice().ActiveDocumentText();
    return text.substr(0, text.find('\n'));
  }

  std::unique_ptr<WordSession> session_;
  std::string before_;
};

TEST_F(WriterWalk, FillsMainTextAndTablesOnly) {
  Walk(kSteps);
  std::vector<std::string> missing;
  const std::string expected = WalkText(before_, kSteps, &missing);
  EXPECT_EQ(SharedOffice().ActiveDocumentText(), expected);
  EXPECT_EQ(missing, (std::vector<std::string>{"hd1", "fr1", "tf1", "ff1", "fn1", "aa1"}));
  // The fixture spelled out: a failed search inserts behind the value before it.
  EXPECT_NE(expected.find("Start Ж1 then Ж2Ж3 then Ж4Ж5Ж6."), std::string::npos) << expected;
  EXPECT_NE(expected.find("cell Ж8"), std::string::npos);
  EXPECT_NE(expected.find("cell  \nЖ10"), std::string::npos);
  EXPECT_NE(expected.find("end Ж12Ж14Ж13 x"), std::string::npos);

  const std::string xml = SavedXml();
  for (const char* kept : {"head hd1", "foot ff1", "frame fr1", ">tf1<", "note fn1"}) {
    EXPECT_NE(xml.find(kept), std::string::npos) << kept;
  }
}

TEST_F(WriterWalk, SecondWalkStartsAgainAtTheTop) {
  Walk({{"aa1", "first"}});
  Walk({{"then", "THEN"}});
  EXPECT_EQ(FirstParagraph(), "Start first THEN AA2 then bb1.");
}

TEST_F(WriterWalk, InsertedValuesAreNeverSearched) {
  // The value holds the next placeholder; the search must start behind it.
  Walk({{"aa1", "bb1 "}, {"bb1", "X"}});
  EXPECT_EQ(FirstParagraph(), "Start bb1  then AA2 then X.");
}

}  // namespace
}  // namespace karbex::test
