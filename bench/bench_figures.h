// What the benchmarks of a run print: medians, the fastest runs and their ratios.
#pragma once

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

namespace karbex::bench {

using Clock = std::chrono::steady_clock;

// The one-, five- and fifteen-minute load averages, as the figures must be read against them.
inline std::string LoadAverage() {
  std::ifstream in("/proc/loadavg");
  std::string one, five, fifteen;
  in >> one >> five >> fifteen;
  return one + " " + five + " " + fifteen;
}

inline double Seconds(Clock::duration d) { return std::chrono::duration<double>(d).count(); }

inline double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  const std::size_t n = values.size();
  return n % 2 == 1 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

inline double Min(const std::vector<double>& values) {
  return *std::min_element(values.begin(), values.end());
}

inline void Report(const char* what, const std::vector<double>& seconds) {
  std::printf("  %-52s median %.3f s  min %.3f s  max %.3f s  (%zu runs)\n", what, Median(seconds),
              Min(seconds), *std::max_element(seconds.begin(), seconds.end()), seconds.size());
}

// Of the medians, and of the fastest runs, which the load of the machine disturbs least.
inline void Ratio(const char* what, const std::vector<double>& a, const std::vector<double>& b,
                  const char* target) {
  std::printf("  %-52s %.2f (fastest runs %.2f)%s%s\n", what, Median(a) / Median(b),
              Min(a) / Min(b), *target != 0 ? "  target " : "", target);
}

}  // namespace karbex::bench
