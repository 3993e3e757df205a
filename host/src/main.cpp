// Composition root: build the context on a large-stack thread, then run the window with the
// command dispatcher until the window is closed.
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string_view>

#include "app/context.hpp"
#include "app/csp.hpp"
#include "assets/asset_table.hpp"
#include "bridge/dispatch.hpp"
#include "shell/main_window.hpp"
#include "shell/startup_thread.hpp"

namespace {

constexpr std::size_t context_stack_bytes = std::size_t{8} * 1024 * 1024;
constexpr int context_failed_status = 101;

// Prints both texts by explicit length, since a string_view need not end in a zero byte. It does
// not return, so code after a failed check may rely on that check.
[[noreturn]] void fatal(std::string_view message, std::string_view description) {
  std::fprintf(stderr, "%.*s: %.*s\n", static_cast<int>(message.size()), message.data(),
               static_cast<int>(description.size()), description.data());
  std::abort();
}

}  // namespace

int main(int argc, char** argv) {
  // The one switch: the end-to-end tests let WebKitWebDriver drive the real window.
  miraq::shell::ShellOptions options;
  for (int i = 1; i < argc; ++i) {
    if (std::string_view(argv[i]) == "--automation") options.automation = true;
  }

  // Empty until the other thread fills it, because a Result has no default state. It lives to the
  // end of main, as the window uses the context inside it by reference.
  std::optional<miraq::Result<miraq::app::AppContext>> built;
  const auto started = miraq::shell::run_on_thread(context_stack_bytes, [&built] {
    built.emplace(
        miraq::app::build_context(miraq::assets::site_assets, miraq::app::build_origins()));
  });
  if (!started) fatal("unable to create thread with 8MiB stack", started.error().message);
  // The thread did start, and its function must have finished by now for the optional to hold a
  // Result. A failed build exits with status 101 instead of aborting.
  if (!*built) {
    std::fprintf(stderr, "Miraq: building the context failed: %s\n",
                 built->error().message.c_str());
    return context_failed_status;
  }

  miraq::bridge::Dispatcher dispatcher;
  // Captures the dispatcher by reference, so the dispatcher is declared first and outlives the
  // handler.
  const miraq::shell::CommandHandler handler = [&dispatcher](std::string_view name,
                                                             std::string_view args_json,
                                                             miraq::bridge::Completion done) {
    return dispatcher.dispatch(name, args_json, std::move(done));
  };
  const auto ran = miraq::shell::run_main_window(built->value(), handler, options);
  if (!ran) fatal("error while running Miraq", ran.error().message);
  return 0;
}
