// A depot file the window saves gives the command line the same fields as the window holds.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>

#include "cli_run.h"
#include "flow/depot_file.h"
#include "flow/depot_input.h"

namespace karbex::test {
namespace {

using nlohmann::json;

struct Saved {
  const char* name;
  std::string input;
  int exitCode;
};

TEST(SavedDepot, CalcGivesTheFieldsTheWindowHeld) {
  const Saved cases[] = {
      {"MixedExample", std::string("@depot.json"), 0},
      {"DieselExample", std::string("@diesel-only.json"), 0},
      {"RuralFuelConfirmed",
       R"({"VehicleCount[Truck][Diesel]": "4", "TransportKind": "Rural",
           "FuelUnit[Diesel]": "т", "FuelQuantity[Diesel]": "80", "Stage": "Fuel"})",
       1},
      {"TypedOverAndThirdTemplate",
       R"({"VehicleCount[Truck][Diesel]": "4", "FuelUnit[Diesel]": "т",
           "FuelQuantity[Diesel]": "80", "GroupFuel[Truck][Diesel]": "1,5",
           "TemplateChoice": "3", "SourceNumber": "0002"})",
       0},
  };
  for (const Saved& c : cases) {
    SCOPED_TRACE(c.name);
    const DepotInput input =
        c.input[0] == '@' ? LoadDepotInput(std::string(KARBEX_EXAMPLES_DIR "/") + c.input.substr(1))
                          : ParseDepotInput(c.input);
    Scenario window(',');
    window.Run(input);
    // A cell typed over after the calculation, as the window allows.
    if (window.Status() == RunStatus::Completed) {
      window.Bench().Sheet().SetText(
          field::Emission(Pollutant::NOx, VehicleGroup::Truck, FuelKind::Diesel), "0,5");
    }
    const std::string path = TempPath(std::string(c.name) + ".karbex");
    SaveDepotFile(window.Bench(), path);

    // Another separator on the command line: the file says which one it was typed with.
    for (const char* separator : {",", "."}) {
      SCOPED_TRACE(separator);
      const CliResult r = RunCli({"calc", "--json", "--decimal-separator", separator, path});
      ASSERT_EQ(r.exitCode, c.exitCode) << r.err;
      const json fields = json::parse(r.out)["fields"];
      for (FieldId id = 0; id < field::kCount; ++id) {
        std::string expected = window.Bench().Sheet().Text(id);
        if (separator[0] == '.' && IsDecimalField(id))
          for (char& ch : expected)
            if (ch == ',') ch = '.';
        if (separator[0] == '.' && !IsTypableField(id)) continue;  // results have their own texts
        EXPECT_EQ(fields[FieldName(id)], expected) << FieldName(id);
      }
    }
  }
}

}  // namespace
}  // namespace karbex::test
