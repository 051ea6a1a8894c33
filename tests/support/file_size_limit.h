// Runs a piece of code under a small file-size limit: the way a test makes a write fail part
// way, as a full disk does, without needing a full disk.
#pragma once

#include <sys/resource.h>

#include <csignal>
#include <stdexcept>

namespace karbex::testing {

// `body()` with writes beyond `bytes` refused (EFBIG instead of SIGXFSZ); the limit is
// restored however `body` ends.
template <typename Body>
void WithFileSizeLimit(rlim_t bytes, Body&& body) {
  std::signal(SIGXFSZ, SIG_IGN);
  rlimit saved{};
  if (getrlimit(RLIMIT_FSIZE, &saved) != 0) throw std::runtime_error("getrlimit");
  rlimit small = saved;
  small.rlim_cur = bytes;
  if (setrlimit(RLIMIT_FSIZE, &small) != 0) throw std::runtime_error("setrlimit");
  struct Restore {
    rlimit limit;
    ~Restore() { setrlimit(RLIMIT_FSIZE, &limit); }
  } restore{saved};
  body();
}

}  // namespace karbex::testing
