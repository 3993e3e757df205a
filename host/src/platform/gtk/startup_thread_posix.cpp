/*
 * Runs a function on a new POSIX thread with a chosen stack size and blocks until it has finished.
 */
#include <pthread.h>

#include <cstring>

#include "shell/startup_thread.hpp"

namespace miraq::shell {

namespace {

void* run_work(void* data) {
  (*static_cast<const std::function<void()>*>(data))();
  return nullptr;
}

}  // namespace

Status run_on_thread(std::size_t stack_bytes, const std::function<void()>& work) {
  pthread_attr_t attr;
  pthread_attr_init(&attr);
  int rc = pthread_attr_setstacksize(&attr, stack_bytes);
  pthread_t thread{};
  if (rc == 0) {
    rc = pthread_create(&thread, &attr, run_work,
                        const_cast<std::function<void()>*>(&work));  // NOLINT: read only
  }
  pthread_attr_destroy(&attr);
  // The pthread calls return their error code and leave errno alone, so rc is what gets described.
  if (rc != 0) return Error{std::strerror(rc)};  // NOLINT(concurrency-mt-unsafe): start-up only
  // The thread borrows `work` from the caller, so it must end before this returns.
  pthread_join(thread, nullptr);
  return ok_status();
}

}  // namespace miraq::shell
