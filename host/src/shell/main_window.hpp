#pragma once

#include <functional>
#include <string_view>

#include "app/context.hpp"
#include "bridge/reply.hpp"
#include "core/result.hpp"

namespace miraq::shell {

// Routes one command with the page's JSON argument text; false when the name is not a command
// (the bridge answers that itself). `done` may be called later from another thread; the shell
// moves the reply to the UI thread.
using CommandHandler =
    std::function<bool(std::string_view name, std::string_view args_json, bridge::Completion done)>;

struct ShellOptions {
  // Lets WebKitWebDriver drive the main window; only the tests turn this on.
  bool automation = false;
};

// Opens the main window with the page and runs the event loop until the window is closed.
// Fails when the window or the web engine cannot be set up.
Status run_main_window(const app::AppContext& context, const CommandHandler& handler,
                       const ShellOptions& options);

}  // namespace miraq::shell
