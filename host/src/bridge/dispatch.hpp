#pragma once

#include <chrono>
#include <cstddef>
#include <filesystem>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <string_view>
#include <variant>
#include <vector>

#include "core/result.hpp"

namespace miraq::bridge {

// Raw bytes for the page (read_offline_audio); the page receives an ArrayBuffer.
struct RawBytes {
  std::vector<std::byte> bytes;
};

// What a command answers: a JSON value, raw bytes, or the error text the page's promise rejects
// with, exactly.
using Reply = std::variant<nlohmann::json, RawBytes, Error>;

// Receives the one reply of a command. Called exactly once per handled request.
using Completion = std::function<void(Reply)>;

// Network settings of the audio download. Only tests change them; the app uses the defaults.
struct DownloadSettings {
  std::chrono::milliseconds head_timeout{30'000};  // until the response head has arrived
  std::chrono::milliseconds body_timeout{30'000};  // from the start of body reading
  std::filesystem::path ca_file;                   // empty: the system's trust store
};

// Routes the page's named commands to the host's stores.
//
// Threads: call dispatch() from one thread (the UI thread). Every command but
// download_surah_offline runs to completion inside dispatch() and invokes `done` on the calling
// thread before dispatch() returns. download_surah_offline invokes `done` later from a worker
// thread of the dispatcher's own pool (never on the calling thread unless its arguments or the app
// data dir fail first, which answer at once); the shell must post that reply back to its UI
// thread itself. `done` must not throw.
class Dispatcher {
 public:
  explicit Dispatcher(DownloadSettings settings = {});
  // Aborts downloads in flight and waits for the workers; each one still owed a reply completes
  // with a "Task join error: " text, possibly from a worker thread during destruction.
  ~Dispatcher();
  Dispatcher(const Dispatcher&) = delete;
  Dispatcher& operator=(const Dispatcher&) = delete;

  // Returns false, without calling `done`, when `name` is not one of the commands (matched
  // exactly and case-sensitively): the bridge answers that with its own error. Otherwise decodes
  // `args` (an object; extra members ignored) and runs the command; a refused argument completes
  // with a bridge error before any command step.
  bool dispatch(std::string_view name, const nlohmann::json& args, Completion done);

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace miraq::bridge
