#pragma once

#include <filesystem>
#include <functional>
#include <string_view>

namespace miraq::shell {

// Where a file the page saves (a backup) goes: `folder` joined with the page's suggested name
// reduced to a plain file name, numbered " (2)", " (3)"… before the extension when taken.
// A name that is empty or only dots becomes "download".
std::filesystem::path download_destination(
    const std::filesystem::path& folder, std::string_view suggested_name,
    const std::function<bool(const std::filesystem::path&)>& exists);

}  // namespace miraq::shell
