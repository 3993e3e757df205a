#pragma once

#include <filesystem>
#include <string>

#include "core/result.hpp"

namespace miraq::platform {

// The application's identifier, the last component of its data directory.
inline constexpr const char* app_identifier = "com.miraq.quran";

// The per-user application data folder of this platform joined with app_identifier, without
// creating anything. Fails with the reason when no base folder can be determined (the message is
// the description alone; callers add their prefix). One implementation per platform folder.
Result<std::filesystem::path> app_data_dir_path();

// `path` as UTF-8 text for the page: what the platform's encoding cannot express (bytes that are
// not UTF-8 here, unpaired surrogates on Windows) becomes U+FFFD.
std::string path_to_utf8(const std::filesystem::path& path);

}  // namespace miraq::platform
