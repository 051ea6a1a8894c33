// A workbook file written in pieces beside its target and renamed over it once complete
// (StagedFile): a failed or interrupted write leaves the target as it was.
#pragma once

#include <cstdio>
#include <string>

#include "base/replace_file.h"

namespace karbex {

class OutputFile {
 public:
  // Throws WorkbookError naming `target` when the temporary file cannot be made.
  explicit OutputFile(std::string target);
  ~OutputFile();
  OutputFile(const OutputFile&) = delete;
  OutputFile& operator=(const OutputFile&) = delete;

  const std::string& TemporaryPath() const { return staged_.TemporaryPath(); }
  std::FILE* Stream() const { return stream_; }  // null once closed
  // For a writer that opens the temporary path itself.
  void CloseStream();
  // Flushes and closes the stream (when open), then puts the file in place.
  void Commit();

 private:
  [[noreturn]] void Fail(const std::string& cause) const;
  std::string target_;
  StagedFile staged_;
  std::FILE* stream_ = nullptr;
};

}  // namespace karbex
