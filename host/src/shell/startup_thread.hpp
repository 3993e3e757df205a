#pragma once

#include <cstddef>
#include <functional>

#include "core/result.hpp"

namespace miraq::shell {

// Runs `work` on a new thread with a stack of `stack_bytes` and waits for it to end. Fails,
// with the system's description, only when the thread cannot be created.
Status run_on_thread(std::size_t stack_bytes, const std::function<void()>& work);

}  // namespace miraq::shell
