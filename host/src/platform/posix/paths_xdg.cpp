#include <cstdlib>
#include <string_view>

#include "core/json.hpp"
#include "platform/paths.hpp"

namespace miraq::platform {

namespace {

// Only absolute values count: a relative XDG base is invalid and must be ignored.
const char* absolute_env(const char* name) {
  const char* value = std::getenv(name);  // NOLINT(concurrency-mt-unsafe): read-only after start
  if (value == nullptr || value[0] != '/') return nullptr;
  return value;
}

}  // namespace

Result<std::filesystem::path> app_data_dir_path() {
  if (const char* data_home = absolute_env("XDG_DATA_HOME")) {
    return std::filesystem::path(data_home) / app_identifier;
  }
  if (const char* home = absolute_env("HOME")) {
    return std::filesystem::path(home) / ".local" / "share" / app_identifier;
  }
  return Error{"neither XDG_DATA_HOME nor HOME is set to an absolute path"};
}

std::string path_to_utf8(const std::filesystem::path& path) { return to_valid_utf8(path.native()); }

}  // namespace miraq::platform
