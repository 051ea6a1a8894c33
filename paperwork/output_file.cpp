#include "paperwork/output_file.h"

#include <unistd.h>

#include <cerrno>

#include "base/system_cause.h"
#include "paperwork/sheet_writer.h"

namespace karbex {

OutputFile::OutputFile(std::string target) : target_(std::move(target)) {
  if (const auto fault = staged_.Open(target_)) {
    if (fault->step == ReplaceFault::Step::Create)
      throw WorkbookError("не удалось создать «" + target_ + "»: " + fault->cause);
    Fail(fault->cause);
  }
  const int fd = ::dup(staged_.Descriptor());
  if (fd >= 0) stream_ = ::fdopen(fd, "w+b");
  if (!stream_) {
    const int error = errno;
    if (fd >= 0) ::close(fd);
    Fail(SystemCause(error, FileAccess::Write));
  }
}

OutputFile::~OutputFile() { CloseStream(); }

void OutputFile::CloseStream() {
  if (stream_) std::fclose(stream_);
  stream_ = nullptr;
}

void OutputFile::Commit() {
  if (stream_) {
    std::FILE* s = stream_;
    stream_ = nullptr;
    const bool flushed = std::fflush(s) == 0;
    const int error = errno;
    if (std::fclose(s) != 0 || !flushed)
      Fail(SystemCause(flushed ? errno : error, FileAccess::Write));
  }
  if (const auto fault = staged_.Commit()) Fail(fault->cause);
}

void OutputFile::Fail(const std::string& cause) const {
  throw WorkbookError("не удалось записать «" + target_ + "»: " + cause);
}

}  // namespace karbex
