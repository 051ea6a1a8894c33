#include "cli/output.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "worksheet/summary_rows.h"

namespace karbex::cli {

namespace {

// Width on a terminal: UTF-8 continuation bytes take no column.
std::size_t Columns(std::string_view s) {
  return static_cast<std::size_t>(std::count_if(
      s.begin(), s.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}

void PadRight(std::string& out, std::string_view s, std::size_t width) {
  out += s;
  out.append(width - std::min(width, Columns(s)), ' ');
}

void PadLeft(std::string& out, std::string_view s, std::size_t width) {
  out.append(width - std::min(width, Columns(s)), ' ');
  out += s;
}

}  // namespace

std::string ResultJson(const Scenario& scenario) {
  using nlohmann::ordered_json;
  const Worksheet& ws = scenario.Bench().Sheet();
  ordered_json fields = ordered_json::object();
  for (FieldId id = 0; id < field::kCount; ++id) fields[FieldName(id)] = ws.Text(id);
  ordered_json messages = ordered_json::array();
  for (const RecordedMessage& m : scenario.Messages()) {
    messages.push_back({{"kind", KindName(m.kind)}, {"text", m.text}});
  }
  ordered_json doc = {{"fields", std::move(fields)},
                      {"messages", std::move(messages)},
                      {"completed", scenario.Bench().Box(Stage::Summary).reopenShown}};
  return doc.dump(2, ' ', false, ordered_json::error_handler_t::replace) + "\n";
}

std::string ResultTable(const Scenario& scenario) {
  const Worksheet& ws = scenario.Bench().Sheet();
  std::size_t nameWidth = Columns("Наименование загрязняющего вещества");
  std::size_t valueWidth = 12;
  for (std::size_t r = 0; r < kSummaryRows; ++r) {
    nameWidth = std::max(nameWidth, Columns(kSummary[r].name));
    valueWidth = std::max({valueWidth, Columns(ws.Text(field::SummaryGramsPerSecond(r))),
                           Columns(ws.Text(field::SummaryTonnesPerYear(r)))});
  }
  std::string out;
  auto row = [&](std::string_view code, std::string_view name, std::string_view gs,
                 std::string_view ty) {
    PadRight(out, code, 6);
    PadRight(out, name, nameWidth);
    out += "  ";
    PadLeft(out, gs, valueWidth);
    out += "  ";
    PadLeft(out, ty, valueWidth);
    out += '\n';
  };
  row("Код", "Наименование загрязняющего вещества", "г/с", "т/год");
  for (std::size_t r = 0; r < kSummaryRows; ++r) {
    row(kSummary[r].code, kSummary[r].name, ws.Text(field::SummaryGramsPerSecond(r)),
        ws.Text(field::SummaryTonnesPerYear(r)));
  }
  for (const RecordedMessage& m : scenario.Messages()) {
    out += '\n';
    out += KindName(m.kind);
    out += ": ";
    out += m.text;
  }
  if (!scenario.Messages().empty()) out += '\n';
  return out;
}

}  // namespace karbex::cli
