#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string_view>
#include <vector>

#include "core/json.hpp"
#include "core/result.hpp"

namespace miraq::store {

inline constexpr std::uint32_t first_chapter_id = 1;
inline constexpr std::uint32_t last_chapter_id = 114;

// The chapter number a text pack file name stands for: its stem as an unsigned 32-bit decimal
// with an optional "+" and leading zeros; nullopt for anything else.
std::optional<std::uint32_t> parse_chapter_stem(std::string_view stem);

// Fails with "Invalid chapter id" outside 1..114.
Status save_text_chapter(const std::filesystem::path& data_dir, std::uint32_t chapter_id,
                         std::string_view verses_json);

// The stored document parsed, or nullopt when there is no file (any chapter number is looked up).
Result<std::optional<Json>> get_text_chapter(const std::filesystem::path& data_dir,
                                             std::uint32_t chapter_id);

// Every entry whose stem is a chapter number, ascending, duplicates kept.
Result<std::vector<std::uint32_t>> list_text_chapters(const std::filesystem::path& data_dir);

Status delete_text_pack(const std::filesystem::path& data_dir);

}  // namespace miraq::store
