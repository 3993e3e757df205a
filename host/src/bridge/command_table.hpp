#pragma once

#include <span>
#include <string_view>

#include "bridge/reply.hpp"
#include "core/json.hpp"
#include "core/worker_pool.hpp"
#include "net/audio_fetch.hpp"

namespace miraq::bridge {

// What an asynchronous command may use: its settings and the pool its blocking work runs on.
struct AsyncContext {
  const net::DownloadSettings& settings;
  WorkerPool& pool;
};

using SyncHandler = Reply (*)(const Json& args);
// Calls `done` exactly once, at once or later from a pool thread.
using AsyncHandler = void (*)(const Json& args, AsyncContext& context, Completion done);

struct CommandEntry {
  std::string_view name;
  SyncHandler sync = nullptr;
  AsyncHandler async = nullptr;
};

// Every command the page may call (filled in commands/register.cpp).
std::span<const CommandEntry> command_table();

}  // namespace miraq::bridge
