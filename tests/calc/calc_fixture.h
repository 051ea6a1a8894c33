// Shared pieces of the calculation tests: a recording messenger, a log of the cells written, and
// fields addressed by their names so that the tables read like the window.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "calc/calculations.h"
#include "tests/support/error_of.h"
#include "tests/support/recording_messenger.h"
#include "worksheet/fields.h"
#include "worksheet/worksheet.h"

namespace karbex::test {

// Runs the change reactions while it lives, as the window does.
class Reactions : public ChangeReaction {
 public:
  Reactions(Worksheet& ws, Messenger& messenger) : ws_(ws), messenger_(messenger) {
    ws_.SetReaction(this);
  }
  ~Reactions() override { ws_.SetReaction(nullptr); }
  void OnFieldChanged(FieldId id) override { RunChangeReaction(ws_, messenger_, id); }

 private:
  Worksheet& ws_;
  Messenger& messenger_;
};

// Every cell change the Worksheet reports, in order.
class WriteLog : public CellObserver {
 public:
  explicit WriteLog(Worksheet& ws) : ws_(ws) { ws_.AddObserver(this); }
  ~WriteLog() override { ws_.RemoveObserver(this); }
  void OnCellChanged(FieldId id) override { ids.push_back(id); }

  std::vector<std::string> Names() const {
    std::vector<std::string> names;
    for (FieldId id : ids) names.push_back(FieldName(id));
    return names;
  }

  std::vector<FieldId> ids;

 private:
  Worksheet& ws_;
};

inline FieldId Id(std::string_view name) {
  const auto id = FindField(name);
  if (!id) ADD_FAILURE() << "no field " << name;
  return id.value_or(0);
}

struct FieldText {
  const char* field;
  const char* text;
};

inline void SetAll(Worksheet& ws, const std::vector<FieldText>& texts) {
  for (const auto& [name, text] : texts) ws.SetText(Id(name), text);
}

inline void ExpectTexts(const Worksheet& ws, const std::vector<FieldText>& texts) {
  for (const auto& [name, text] : texts) EXPECT_EQ(ws.Text(Id(name)), text) << name;
}

// The message a rejected number text raises.
inline std::string NotANumber(std::string_view text) {
  return "'" + std::string(text) + "' is not a valid floating point value";
}

// The order in which a calculation reads a set of cells, made visible through its errors: once
// `trigger` is written, every cell not yet seen gets an unreadable text naming it, the ones seen
// get "0"; the first one read names itself in the error. Each run finds the next cell.
inline std::vector<std::string> ReadOrder(Worksheet& ws, const std::function<void()>& run,
                                          FieldId trigger, const std::vector<FieldId>& cells) {
  struct Saboteur : CellObserver {
    Worksheet& ws;
    FieldId trigger;
    const std::vector<FieldId>& cells;
    const std::vector<std::string>& seen;
    bool busy = false;
    Saboteur(Worksheet& w, FieldId t, const std::vector<FieldId>& c,
             const std::vector<std::string>& s)
        : ws(w), trigger(t), cells(c), seen(s) {}
    void OnCellChanged(FieldId id) override {
      if (id != trigger || busy) return;
      busy = true;
      for (FieldId c : cells) {
        const std::string& name = FieldName(c);
        const bool wasSeen = std::find(seen.begin(), seen.end(), name) != seen.end();
        ws.SetText(c, wasSeen ? "0" : "#" + name);
      }
      busy = false;
    }
  };
  std::vector<std::string> seen;
  Saboteur saboteur(ws, trigger, cells, seen);
  ws.AddObserver(&saboteur);
  for (std::size_t i = 0; i <= cells.size(); ++i) {
    saboteur.busy = true;
    ws.SetText(trigger, "-");  // so that the next write of the trigger is a change
    saboteur.busy = false;
    const std::string error = ErrorOf(run);
    const std::string prefix = "'#";
    if (error.rfind(prefix, 0) != 0) break;
    seen.push_back(error.substr(prefix.size(), error.find('\'', 2) - prefix.size()));
  }
  ws.RemoveObserver(&saboteur);
  return seen;
}

}  // namespace karbex::test
