#pragma once

#include <functional>
#include <nlohmann/json.hpp>
#include <string_view>

#include "app/context.hpp"
#include "bridge/dispatch.hpp"
#include "core/result.hpp"

namespace miraq::shell {

// Routes one command; false when the name is not a command (the bridge answers that itself).
// `done` may be called later from another thread; the shell moves the reply to the UI thread.
using CommandHandler =
    std::function<bool(std::string_view name, const nlohmann::json& args, bridge::Completion done)>;

struct ShellOptions {
  // Lets WebKitWebDriver drive the main window; only the tests turn this on.
  bool automation = false;
};

// Opens the main window with the page and runs the event loop until the window is closed.
// Fails when the window or the web engine cannot be set up.
Status run_main_window(const app::AppContext& context, const CommandHandler& handler,
                       const ShellOptions& options);

}  // namespace miraq::shell
