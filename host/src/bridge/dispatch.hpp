#pragma once

#include <memory>
#include <string_view>

#include "bridge/reply.hpp"
#include "core/json.hpp"
#include "net/audio_fetch.hpp"

namespace miraq::bridge {

using DownloadSettings = net::DownloadSettings;

// Routes the page's named commands to the host's stores.
//
// Threads: call dispatch() from one thread (the UI thread). Every command but
// download_surah_offline runs to completion inside dispatch() and invokes `done` on the calling
// thread before dispatch() returns. download_surah_offline invokes `done` later from a worker
// thread of the dispatcher's own pool (or at once, on the calling thread, when its arguments or
// the app data dir fail); the shell posts that reply back to its UI thread itself.
class Dispatcher {
 public:
  explicit Dispatcher(DownloadSettings settings = {});
  // Stops downloads in flight and waits for the workers; each request still owed a reply
  // completes with a "Task join error: " text, from a worker thread or this one.
  ~Dispatcher();
  Dispatcher(const Dispatcher&) = delete;
  Dispatcher& operator=(const Dispatcher&) = delete;

  // Returns false, without calling `done`, when `name` is not one of the commands (matched
  // exactly and case-sensitively): the bridge answers that with its own error. Otherwise decodes
  // `args` (an object; extra members ignored) and runs the command; a refused argument completes
  // with the bridge's own error text before any command step.
  bool dispatch(std::string_view name, const Json& args, Completion done);

  // The same with the arguments as the page's JSON text, read strictly: a repeated member (in the
  // download payload, say) is refused instead of one copy silently winning. Empty text is no
  // arguments.
  bool dispatch(std::string_view name, std::string_view args_json, Completion done);

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace miraq::bridge
