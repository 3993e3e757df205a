/*
 * Routes a named command from the page to its handler and hands the reply to a completion
 * callback. Text arguments are parsed first and then take the same path as parsed ones.
 * Synchronous handlers answer before dispatch returns; asynchronous ones get the settings and a
 * worker pool and may answer later. A false result means the name is unknown and the callback was
 * not called.
 */
#include "bridge/dispatch.hpp"

#include <algorithm>
#include <exception>
#include <string>
#include <utility>

#include "bridge/command_table.hpp"
#include "core/worker_pool.hpp"

namespace miraq::bridge {

namespace {

// Several downloads run at once; past this many they wait for a free thread.
constexpr std::size_t max_download_threads = 4;

const CommandEntry* find_command(std::string_view name) {
  const auto table = command_table();
  const auto it = std::find_if(table.begin(), table.end(),
                               [name](const CommandEntry& entry) { return entry.name == name; });
  return it == table.end() ? nullptr : &*it;
}

}  // namespace

struct Dispatcher::Impl {
  explicit Impl(DownloadSettings download_settings) : settings(std::move(download_settings)) {}
  net::HttpClientGlobal http_client;
  DownloadSettings settings;
  // Declared last: destroyed first, so workers finish while the settings still exist.
  WorkerPool pool{max_download_threads};
};

Dispatcher::Dispatcher(DownloadSettings settings)
    : impl_(std::make_unique<Impl>(std::move(settings))) {}

// Defined here because unique_ptr needs the complete Impl to destroy it.
Dispatcher::~Dispatcher() = default;

bool Dispatcher::dispatch(std::string_view name, const Json& args, Completion done) {
  const CommandEntry* command = find_command(name);
  if (command == nullptr) return false;
  // The one place where a stray exception (out of memory, say) becomes an error text.
  if (command->async != nullptr) {
    // Shared because both the handler's callback and the catch block below need it, and the
    // callback may outlive this call.
    auto reply_to = std::make_shared<Completion>(std::move(done));
    try {
      // This context is a local: work queued on the pool may refer to the settings, but not to the
      // context itself.
      AsyncContext context{impl_->settings, impl_->pool};
      command->async(args, context, [reply_to](Reply reply) { (*reply_to)(std::move(reply)); });
    } catch (const std::exception& e) {
      (*reply_to)(Error{std::string("Task join error: ") + e.what()});
    }
    return true;
  }
  Reply reply = Error{};
  try {
    reply = command->sync(args);
  } catch (const std::exception& e) {
    reply = Error{std::string("Command ") + std::string(name) + " failed: " + e.what()};
  }
  // Called outside the try block, so an exception from the callback isn't taken for a command
  // failure and answered twice.
  done(std::move(reply));
  return true;
}

bool Dispatcher::dispatch(std::string_view name, std::string_view args_json, Completion done) {
  // Checked before parsing, so an unknown name returns false even when its arguments are
  // malformed.
  if (find_command(name) == nullptr) return false;
  if (args_json.empty()) return dispatch(name, Json(nullptr), std::move(done));
  auto args = parse_json(args_json, RepeatedMembers::refused);
  if (!args) {
    done(Error{"Command " + std::string(name) + ": arguments refused: " + args.error().message});
    return true;
  }
  // The parsed arguments die when this returns, so an asynchronous handler must take what it needs
  // before returning.
  return dispatch(name, *args, std::move(done));
}

}  // namespace miraq::bridge
