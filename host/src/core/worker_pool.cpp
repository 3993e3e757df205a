/*
 * Runs posted jobs on threads started on demand, with one mutex guarding the queue, the idle count
 * and the stopping flag. Both callbacks of a job are called with that mutex released, so a slow
 * one does not hold up other callers.
 */
#include "core/worker_pool.hpp"

#include <string>
#include <system_error>
#include <utility>

namespace miraq {

WorkerPool::WorkerPool(std::size_t max_threads) : max_threads_(max_threads) {}

WorkerPool::~WorkerPool() {
  std::deque<Job> never_started;
  {
    const std::lock_guard lock(mutex_);
    stopping_ = true;
    stop_ = true;
    // Taken out under the lock, so no worker can start these jobs and their cancel calls can wait
    // until it is released.
    never_started.swap(queue_);
  }
  wake_.notify_all();
  for (auto& job : never_started) {
    if (job.cancel) job.cancel("the app closed before the work started");
  }
  for (auto& thread : threads_) thread.join();
}

void WorkerPool::post(Job job) {
  std::string refused;
  std::function<void(std::string_view)> cancel;
  {
    const std::lock_guard lock(mutex_);
    if (stopping_) {
      refused = "the app is closing";
    } else {
      // Idle threads count from their creation, so quick posts never wait behind one another.
      if (queue_.size() + 1 > idle_ && threads_.size() < max_threads_) {
        // With one idle thread and one job still queued, the next post sees 1 + 1 > 1 and starts a
        // second thread.
        try {
          threads_.emplace_back([this] { work(); });
          ++idle_;
        } catch (const std::system_error& e) {
          // With no thread at all nobody would ever take the job; otherwise it waits its turn.
          if (threads_.empty())
            refused = std::string("could not start a worker thread: ") + e.what();
        }
      }
    }
    if (refused.empty()) {
      queue_.push_back(std::move(job));
    } else {
      cancel = std::move(job.cancel);
    }
  }
  if (!refused.empty()) {
    if (cancel) cancel(refused);
    return;
  }
  wake_.notify_one();
}

void WorkerPool::work() {
  std::unique_lock lock(mutex_);
  while (true) {
    wake_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
    if (stopping_) return;
    Job job = std::move(queue_.front());
    queue_.pop_front();
    // Lowered under the same lock as the pop, so a post never counts this thread as free while it
    // runs the job.
    --idle_;
    lock.unlock();
    job.run(stop_);
    lock.lock();
    ++idle_;
  }
}

}  // namespace miraq
