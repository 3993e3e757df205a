#pragma once

#include <filesystem>

#include "core/result.hpp"

namespace miraq::store {

// The app data directory, created with its parents; every command runs this before touching a file.
Result<std::filesystem::path> resolve_app_data_dir();

}  // namespace miraq::store
