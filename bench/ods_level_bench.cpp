// The .ods package's deflate level, time against size: the inventory of 10,000 depots (the
// example enterprise's three garages in turn, each its own number) written at each level,
// interleaved, five rounds. Prints the load average, each level's median time and its size.
//
//   build/bench/ods_level_bench [DEPOTS]
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "bench/bench_figures.h"
#include "flow/depot_input.h"
#include "flow/scenario.h"
#include "paperwork/emissions.h"
#include "paperwork/inventory_workbook.h"
#include "paperwork/sheet_writer.h"

int main(int argc, char** argv) {
  using namespace karbex;
  const std::size_t depots = argc > 1 ? std::strtoul(argv[1], nullptr, 10) : 10000;
  std::vector<SourceEmissions> garages;
  for (int k = 1; k <= 3; ++k) {
    const std::string path =
        KARBEX_EXAMPLES_DIR "/enterprise/garage-" + std::to_string(k) + ".karbex";
    const DepotInput input = LoadDepotInput(path);
    Scenario run(',');
    if (run.Run(input) != RunStatus::Completed) {
      std::fprintf(stderr, "%s did not complete\n", path.c_str());
      return 1;
    }
    garages.push_back(EmissionsOf(run.Bench().Sheet(), input));
  }
  const std::filesystem::path out =
      std::filesystem::temp_directory_path() / ("ods-level-" + std::to_string(::getpid()) + ".ods");
  const std::vector<int> levels{1, 3, 6, 9};
  std::vector<std::vector<double>> seconds(levels.size());
  std::vector<std::uintmax_t> sizes(levels.size());
  for (int round = 0; round < 5; ++round) {
    for (std::size_t l = 0; l < levels.size(); ++l) {
      const auto start = bench::Clock::now();
      {
        const auto writer = OdsWriter(out.string(), ',', levels[l]);
        InventoryWorkbook book(*writer, {});
        for (std::size_t i = 0; i < depots; ++i) {
          SourceEmissions source = garages[i % garages.size()];
          source.sourceNumber = std::to_string(100000 + i);
          // Each source its own figures, as real depots have: repeats would flatter the
          // compression.
          for (EmissionRow& row : source.rows) {
            row.gramsPerSecond *= 1 + static_cast<Real>(i) * 1e-6L;
            row.tonnesPerYear *= 1 + static_cast<Real>(i) * 1e-6L;
          }
          book.Add(source);
        }
        book.Finish();
      }
      seconds[l].push_back(bench::Seconds(bench::Clock::now() - start));
      sizes[l] = std::filesystem::file_size(out);
    }
  }
  std::filesystem::remove(out);
  std::printf("load average %s; %zu depots, 5 rounds interleaved\n", bench::LoadAverage().c_str(),
              depots);
  std::printf("%-6s %10s %10s\n", "level", "median s", "KiB");
  for (std::size_t l = 0; l < levels.size(); ++l)
    std::printf("%-6d %10.3f %10ju\n", levels[l], bench::Median(seconds[l]), sizes[l] / 1024);
  return 0;
}
