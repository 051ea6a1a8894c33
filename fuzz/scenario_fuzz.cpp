// A depot file's text through everything the command line does with it: the parse, the replay
// on a Workbench, both outputs and both walks. Bad input may only end in the parse's own error.
#include <nlohmann/json.hpp>

#include <cstdint>
#include <string>
#include <string_view>

#include "cli/output.h"
#include "flow/depot_input.h"
#include "flow/scenario.h"
#include "fuzz_checks.h"

using namespace karbex;
using fuzz::Check;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  DepotInput input;
  try {
    input = ParseDepotInput(text);
  } catch (const DepotInputError& e) {
    Check(*e.what() != '\0');
    return 0;
  }
  // The same text in a window of either separator.
  for (const char separator : {',', '.'}) {
    Scenario run(separator);
    const RunStatus status = run.Run(input);
    if (status == RunStatus::InputFault) Check(!run.Fault().empty());

    // The JSON is always a document, and says whether the run completed.
    const auto doc = nlohmann::json::parse(cli::ResultJson(run));
    Check(doc.at("completed").get<bool>() == (status == RunStatus::Completed));
    Check(doc.at("messages").size() == run.Messages().size());
    const std::string table = cli::ResultTable(run);
    Check(status != RunStatus::Completed || table.find("\n337 ") != std::string::npos);

    fuzz::CheckBothWalks(run.Bench().Sheet());
  }
  return 0;
}
