#pragma once

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>
#include <string_view>
#include <thread>
#include <vector>

namespace miraq {

// A small pool for blocking work (downloads). Threads start on first use, one more whenever all
// are busy, up to `max_threads`; later work queues.
class WorkerPool {
 public:
  struct Job {
    std::function<void(const std::atomic<bool>& stop)> run;  // must not throw
    // Instead of run, when the job cannot start (the pool is stopping or has no thread).
    std::function<void(std::string_view reason)> cancel;
  };

  explicit WorkerPool(std::size_t max_threads);
  // Raises `stop` for running jobs, cancels queued ones and waits for every thread.
  ~WorkerPool();
  WorkerPool(const WorkerPool&) = delete;
  WorkerPool& operator=(const WorkerPool&) = delete;

  void post(Job job);

 private:
  void work();

  std::size_t max_threads_;
  std::mutex mutex_;
  std::condition_variable wake_;
  std::deque<Job> queue_;
  std::vector<std::thread> threads_;
  std::size_t idle_ = 0;
  bool stopping_ = false;
  std::atomic<bool> stop_{false};
};

}  // namespace miraq
