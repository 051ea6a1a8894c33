// What the enterprise's paperwork outputs (the workbook, the CSV table, the fee table) share:
// each source is added as its depot completes and its run is let go, then the end is written.
#pragma once

#include "paperwork/emissions.h"

namespace karbex {

class PaperworkOutput {
 public:
  virtual ~PaperworkOutput() = default;
  virtual void Add(const SourceEmissions& source) = 0;
  // The totals; then the output is complete.
  virtual void Finish() = 0;
};

}  // namespace karbex
