// A file written beside its target and renamed over it once complete: a failed or interrupted
// write leaves nothing half-written at the target and an earlier file as it was.
#pragma once

#include <cstdio>
#include <string>

namespace karbex {

class OutputFile {
 public:
  // Throws WorkbookError naming `target` when the temporary file cannot be made.
  explicit OutputFile(std::string target);
  ~OutputFile();  // removes the temporary file unless committed
  OutputFile(const OutputFile&) = delete;
  OutputFile& operator=(const OutputFile&) = delete;

  const std::string& TemporaryPath() const { return temporary_; }
  std::FILE* Stream() const { return stream_; }  // null once closed
  // For a writer that opens the temporary path itself.
  void CloseStream();
  // Flushes and closes the stream (when open), then renames over the target.
  void Commit();
  // The cause of the last failure, for messages: "нет места на диске", ...
  [[noreturn]] void Fail(int error) const;

 private:
  std::string target_;
  std::string temporary_;
  std::FILE* stream_ = nullptr;
  bool committed_ = false;
};

}  // namespace karbex
