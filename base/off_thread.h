#pragma once

#include <cstddef>
#include <exception>
#include <functional>

namespace karbex {

// The caller's event loop as the off-thread run needs it: `post` queues a call to run on the
// caller's thread in the order given, `run` turns the loop until `quit` (called through `post`)
// ends it. Calls still queued when RunOffThread returns must be dropped unrun (a Qt caller posts
// to an object of its own frame, which takes them along when it goes).
struct CallerLoop {
  std::function<void(std::function<void()>)> post;
  std::function<void()> run;
  std::function<void()> quit;
};

using Progress = std::function<void(std::size_t done, std::size_t total)>;

// Runs `work` on a thread of its own while the caller's loop goes on, so a window repaints; the
// progress the work reports reaches `show` on the caller's thread, one call waiting at a time
// with the latest figures, so a fast worker cannot flood the loop. Returns what the work threw.
std::exception_ptr RunOffThread(const std::function<void(const Progress&)>& work,
                                const Progress& show, const CallerLoop& loop);

}  // namespace karbex
