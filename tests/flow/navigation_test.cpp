#include <gtest/gtest.h>

#include <sstream>
#include <stdexcept>
#include <string>

#include "flow/workbench.h"
#include "flow_fixture.h"
#include "tests/support/summary_row_of_code.h"
#include "worksheet/fields.h"

namespace karbex {
namespace {

// Plays a script of buttons: F forward, B back, R return, D<code> the detail button of a row.
void Play(Workbench& wb, const std::string& script) {
  std::istringstream in(script);
  std::string step;
  while (in >> step) {
    if (step == "F") {
      wb.Forward();
    } else if (step == "B") {
      wb.Back();
    } else if (step == "R") {
      wb.ReturnToSummary();
    } else if (step[0] == 'D') {
      wb.DetailJump(*SummaryRowOfCode(step.substr(1)));
    } else {
      FAIL() << "bad step " << step;
    }
  }
}

TEST(Navigation, ButtonsFollowThePage) {
  struct Case {
    const char* name;
    const char* script;
    Page page;
    const char* label;
    bool back;
    bool forward;
    bool controls;
  };
  const Case cases[] = {
      {"at start", "", Page::Title, "1", false, true, true},
      {"forward once", "F", Page::Counts, "2", true, true, true},
      {"forward to the summary", "F F F", Page::Summary, "4", true, false, true},
      {"back to the title", "F B", Page::Title, "1", false, true, true},
      {"back from the summary", "F F F B", Page::Fuel, "3", true, true, true},
      {"detail jump", "F F F D337", Page::SheetCO, "4", true, false, false},
      {"return from a sheet", "F F F D337 R", Page::Summary, "4", true, false, true},
      {"return from the heavy metals", "F F F D133 R", Page::Summary, "4", true, false, true},
      {"return from a jump off another page", "F D2754 R", Page::Summary, "4", true, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Bench b;
    Play(b.wb, c.script);
    const Navigation& nav = b.wb.Nav();
    EXPECT_EQ(nav.page, c.page);
    EXPECT_EQ(nav.pageLabel, c.label);
    EXPECT_EQ(nav.backEnabled, c.back);
    EXPECT_EQ(nav.forwardEnabled, c.forward);
    EXPECT_EQ(nav.controlsVisible, c.controls);
    if (*c.script != '\0') b.ExpectObserverSawFinalState();
  }
}

TEST(Navigation, DetailButtonsOpenThePageOfTheirCalculation) {
  const std::pair<const char*, Page> cases[] = {
      {"133", Page::HeavyMetals}, {"146", Page::HeavyMetals}, {"163", Page::HeavyMetals},
      {"184", Page::SheetPb},     {"203", Page::HeavyMetals}, {"207", Page::HeavyMetals},
      {"301", Page::SheetNOx},    {"328", Page::SheetSoot},   {"329", Page::HeavyMetals},
      {"330", Page::SheetSO2},    {"337", Page::SheetCO},     {"2754", Page::SheetCmHm},
  };
  for (const auto& [code, page] : cases) {
    SCOPED_TRACE(code);
    EXPECT_EQ(Workbench::DetailPage(*SummaryRowOfCode(code)), page);
  }
  EXPECT_THROW(Workbench::DetailPage(kSummaryRows), std::out_of_range);
}

TEST_F(FlowTest, ForwardStopsTheAutoAdvanceAndBackDoesNot) {
  wb.Activate([] { return true; });
  ASSERT_TRUE(wb.Nav().autoAdvanceEnabled);

  Play(wb, "D133 R B");  // reaches a page with back enabled without pressing forward
  EXPECT_EQ(wb.Nav().page, Page::Fuel);
  EXPECT_TRUE(wb.Nav().autoAdvanceEnabled);

  wb.Forward();
  EXPECT_FALSE(wb.Nav().autoAdvanceEnabled);
  ExpectObserverSawFinalState();
}

TEST_F(FlowTest, TheTimerTickAdvancesOnceAndStops) {
  wb.Activate([] { return true; });
  wb.Forward();  // the tick runs the forward action, then disables itself
  wb.DisableAutoAdvance();
  EXPECT_EQ(wb.Nav().page, Page::Counts);
  EXPECT_FALSE(wb.Nav().autoAdvanceEnabled);

  wb.Back();
  EXPECT_EQ(wb.Nav().page, Page::Title);
  EXPECT_FALSE(wb.Nav().autoAdvanceEnabled);
}

}  // namespace
}  // namespace karbex
