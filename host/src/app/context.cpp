#include "app/context.hpp"

#include "platform/paths.hpp"

namespace miraq::app {

Result<AppContext> build_context(const assets::AssetSet& assets, const Origins& origins) {
  auto policy = content_security_policy(origins);
  if (!policy) return Error{"content security policy: " + policy.error().message};
  if (assets::find_asset(assets, "/index.html") == nullptr) {
    return Error{"the embedded front end has no /index.html (build the front end first)"};
  }
  auto data_dir = platform::app_data_dir_path();
  if (!data_dir) return Error{"app data dir: " + data_dir.error().message};
  // A folder the stores never list, so the engine's files never look like saved data.
  return AppContext{main_window_config, std::move(*policy), &assets, *data_dir / "webview"};
}

}  // namespace miraq::app
