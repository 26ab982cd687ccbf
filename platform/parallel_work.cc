#include "platform/parallel_work.h"

#include <sched.h>

#include <algorithm>
#include <exception>
#include <thread>
#include <vector>

namespace thb {

size_t ProcessorsAvailable() {
  cpu_set_t set;
  CPU_ZERO(&set);
  if (::sched_getaffinity(0, sizeof(set), &set) == 0) {
    const int count = CPU_COUNT(&set);
    if (count > 0) return static_cast<size_t>(count);
  }
  return std::max(1u, std::thread::hardware_concurrency());
}

size_t PartsFor(size_t items, size_t least_each) {
  const size_t by_items = least_each == 0 ? items : items / least_each;
  // Small work, the most common, is one part without asking the system about its processors.
  if (by_items <= 1) return 1;
  return std::min({by_items, ProcessorsAvailable(), kMostParts});
}

void RunOnThreads(size_t parts, const std::function<void(size_t part)>& work) {
  if (parts <= 1) {
    if (parts == 1) work(0);
    return;
  }
  std::vector<std::exception_ptr> failed(parts);
  const auto run = [&work, &failed](size_t part) {
    try {
      work(part);
    } catch (...) {
      failed[part] = std::current_exception();
    }
  };
  // All the room the parts need is had before the first thread starts: once one runs, nothing
  // here may throw, or it would be left running over this frame and the program ended.
  std::vector<std::thread> threads;
  std::vector<size_t> not_started;
  threads.reserve(parts - 1);
  not_started.reserve(parts - 1);
  for (size_t part = 1; part < parts; ++part) {
    try {
      threads.emplace_back(run, part);
    } catch (...) {
      // No thread to be had: the system's limit on threads, or no memory for one's start.
      not_started.push_back(part);
    }
  }
  run(0);
  for (size_t part : not_started) run(part);
  for (std::thread& thread : threads) thread.join();
  for (const std::exception_ptr& failure : failed) {
    if (failure) std::rethrow_exception(failure);
  }
}

}  // namespace thb
