#pragma once

#include <filesystem>
#include <string>

#include "app/csp.hpp"
#include "app/window_config.hpp"
#include "assets/asset_table.hpp"
#include "core/result.hpp"

namespace miraq::app {

// Everything the shell needs to open the main window.
struct AppContext {
  WindowConfig window;
  std::string content_security_policy;
  const assets::AssetSet* assets = nullptr;
  std::filesystem::path web_data_dir;  // the engine's own profile: local storage, caches
};

// Builds the context from the compiled-in settings; fails when a setting is unusable or the
// asset set has no entry document.
Result<AppContext> build_context(const assets::AssetSet& assets, const Origins& origins);

}  // namespace miraq::app
