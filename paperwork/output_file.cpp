#include "paperwork/output_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <vector>

#include "paperwork/sheet_writer.h"
#include "worksheet/system_cause.h"

namespace karbex {

OutputFile::OutputFile(std::string target) : target_(std::move(target)) {
  const std::filesystem::path t(target_);
  std::string pattern = (t.parent_path() / ("." + t.filename().string() + ".XXXXXX")).string();
  std::vector<char> name(pattern.begin(), pattern.end());
  name.push_back('\0');
  const int fd = ::mkstemp(name.data());
  if (fd < 0) Fail(errno);
  temporary_ = name.data();
  // As a plain new file would be: mkstemp makes it private to the user.
  const mode_t mask = ::umask(0);
  ::umask(mask);
  ::fchmod(fd, 0666 & ~mask);
  stream_ = ::fdopen(fd, "w+b");
  if (!stream_) {
    const int e = errno;
    ::close(fd);
    Fail(e);
  }
}

OutputFile::~OutputFile() {
  if (stream_) std::fclose(stream_);
  if (!committed_ && !temporary_.empty()) ::unlink(temporary_.c_str());
}

void OutputFile::CloseStream() {
  if (stream_) std::fclose(stream_);
  stream_ = nullptr;
}

void OutputFile::Commit() {
  if (stream_) {
    std::FILE* s = stream_;
    stream_ = nullptr;
    const bool ok = std::fflush(s) == 0 && ::fsync(fileno(s)) == 0;
    const int e = errno;
    if (std::fclose(s) != 0 || !ok) Fail(ok ? errno : e);
  }
  if (std::rename(temporary_.c_str(), target_.c_str()) != 0) Fail(errno);
  committed_ = true;
}

void OutputFile::Fail(int error) const {
  throw WorkbookError("не удалось записать «" + target_ + "»: " + SystemCause(error, FileAccess::Write));
}

}  // namespace karbex
