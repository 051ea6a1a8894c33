// A user at the window, as a stream of actions against the stage flow: typing into the cells
// that take typing, the Дальше and Возврат buttons of the boxes shown on the current page,
// navigation, "Подробнее" and its return, activations and both exports. A calculation error is
// shown as the window shows it; nothing else may escape, and the boxes keep their order.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "base/errors.h"
#include "flow/workbench.h"
#include "fuzz_checks.h"
#include "worksheet/summary_rows.h"

using namespace karbex;
using fuzz::Check;

namespace {

class CountingMessenger : public Messenger {
 public:
  void Show(MessageKind, const std::string& text) override {
    Check(!text.empty());
    ++shown;
  }
  int shown = 0;
};

// Reads the input a byte at a time; zeros once it is used up.
class Bytes {
 public:
  Bytes(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}
  bool Done() const { return at_ >= size_; }
  std::uint8_t Next() { return at_ < size_ ? data_[at_++] : 0; }

 private:
  const std::uint8_t* data_;
  std::size_t size_;
  std::size_t at_ = 0;
};

// What the window lets a user type: mostly the characters of numbers, some raw bytes.
std::string TypedText(Bytes& in) {
  static constexpr char kChars[] = "0123456789,.-E ";
  std::string text;
  const int length = in.Next() % 12;
  for (int i = 0; i < length; ++i) {
    const std::uint8_t b = in.Next();
    text += (b & 0x80) ? static_cast<char>(b) : kChars[b % (sizeof kChars - 1)];
  }
  return text;
}

Page PageOf(Stage stage) {
  switch (stage) {
    case Stage::Counts:
    case Stage::DrivingTime:
      return Page::Counts;
    case Stage::Fuel:
      return Page::Fuel;
    case Stage::Summary:
      break;
  }
  return Page::Summary;
}

void CheckLayout(const Workbench& bench) {
  // A box is shown only once the one before it is confirmed; the export box after the summary.
  for (std::size_t s = 1; s < kAllStages.size(); ++s)
    Check(!bench.Box(kAllStages[s]).visible || bench.Box(kAllStages[s - 1]).silver);
  Check(!bench.ExportBoxVisible() || bench.Box(Stage::Summary).reopenShown);
  const int page = static_cast<int>(bench.Nav().page);
  Check(page >= 0 && page < kPageCount);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  Bytes in(data, size);
  CountingMessenger messenger;
  Workbench bench(messenger, (in.Next() & 1) ? ',' : '.');
  static const std::vector<FieldId> typable = [] {
    std::vector<FieldId> ids;
    const Worksheet fresh;
    for (FieldId id = 0; id < field::kCount; ++id)
      if (fresh.At(id).kind != CellKind::Result) ids.push_back(id);
    return ids;
  }();

  for (int step = 0; step < 400 && !in.Done(); ++step) {
    const Navigation& nav = bench.Nav();
    const std::uint8_t op = in.Next();
    try {
      switch (op % 10) {
        case 0:
        case 1: {  // typing into a cell the window lets the user type into
          const unsigned high = in.Next();
          const FieldId id = typable[(high << 8 | in.Next()) % typable.size()];
          const Cell& cell = bench.Sheet().At(id);
          const std::string text = TypedText(in);
          if (cell.enabled && !cell.readOnly) bench.Sheet().SetText(id, text);
          break;
        }
        case 2: {  // Дальше or Возврат of a box on this page
          const Stage stage = kAllStages[in.Next() % kAllStages.size()];
          const StageBoxState& box = bench.Box(stage);
          if (!box.visible || nav.page != PageOf(stage)) break;
          if (box.reopenShown)
            bench.Reopen(stage);
          else
            bench.Confirm(stage);
          break;
        }
        case 3:
          if (nav.controlsVisible && nav.forwardEnabled) bench.Forward();
          break;
        case 4:
          if (nav.controlsVisible && nav.backEnabled) bench.Back();
          break;
        case 5:  // Подробнее of a summary row
          if (nav.page == Page::Summary) bench.DetailJump(in.Next() % kSummaryRows);
          break;
        case 6:
          if (bench.SheetBoxesVisible() && nav.page != Page::Summary && !nav.controlsVisible)
            bench.ReturnToSummary();
          break;
        case 7: {  // the window activated; sometimes under large fonts
          const bool fits = (in.Next() % 8) != 0;
          if (bench.Activate([fits] { return fits; }) == ActivationOutcome::CloseWindow) return 0;
          break;
        }
        case 8:
          bench.DisableAutoAdvance();
          break;
        case 9:  // both exports, whatever the cells show, as the export dialog sends them
          if (bench.ExportBoxVisible()) fuzz::CheckBothWalks(bench.Sheet());
          break;
      }
    } catch (const CalcError& e) {
      // The event loop shows it and the program goes on.
      Check(!e.Message().empty());
    }
    CheckLayout(bench);
  }
  return 0;
}
