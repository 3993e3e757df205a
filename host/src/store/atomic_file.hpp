#pragma once

#include <cstddef>
#include <filesystem>
#include <span>
#include <string_view>

#include "core/result.hpp"

namespace miraq::store {

// The temporary sibling of a replace-by-rename write: the file name's extension replaced by
// "tmp" (accounts_v1.json -> accounts_v1.tmp), or ".tmp" appended when there is none.
std::filesystem::path temp_path_for(const std::filesystem::path& target);

// Replaces `target` with `bytes` through its temporary sibling, so a reader (or a crash) sees the
// old or the new content, never a mix. Fails with "Create dir failed: ", "Write temp file
// failed: " or "Rename temp file failed: " and the system's description.
Status write_file_atomic(const std::filesystem::path& target, std::span<const std::byte> bytes);
Status write_file_atomic(const std::filesystem::path& target, std::string_view text);

}  // namespace miraq::store
