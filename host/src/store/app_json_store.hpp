#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "core/result.hpp"

namespace miraq::store {

// A key names a file, so only ASCII letters, digits, "-" and "_" are allowed, at least one.
bool is_valid_app_json_key(std::string_view key);

// The stored text of `key` (checked by the caller), or nullopt when there is no file.
Result<std::optional<std::string>> load_app_json(const std::filesystem::path& data_dir,
                                                 std::string_view key);

Status save_app_json(const std::filesystem::path& data_dir, std::string_view key,
                     std::string_view content);

}  // namespace miraq::store
