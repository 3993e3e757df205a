/*
 * Finds the app data folder through the platform layer and makes sure it exists before handing it
 * out.
 */
#include "store/data_dir.hpp"

#include <system_error>

#include "platform/paths.hpp"

namespace miraq::store {

Result<std::filesystem::path> resolve_app_data_dir() {
  auto dir = platform::app_data_dir_path();
  if (!dir) return fail("Unable to resolve app data dir: ", dir.error().message);
  std::error_code ec;
  // A folder that already exists is no error here, so repeated calls succeed.
  std::filesystem::create_directories(*dir, ec);
  if (ec) return fail("Unable to create app data dir: ", ec);
  return *dir;
}

}  // namespace miraq::store
