#include "shell/download_destination.hpp"

#include <string>

namespace miraq::shell {

namespace {

// Keeps only the last path component and drops characters no file name may hold, so a page
// cannot aim a save outside the folder.
std::string plain_file_name(std::string_view suggested) {
  const auto slash = suggested.find_last_of("/\\");
  if (slash != std::string_view::npos) suggested.remove_prefix(slash + 1);
  std::string name;
  for (const char c : suggested) {
    if (c != '\0' && c != ':') name.push_back(c);
  }
  if (name.find_first_not_of('.') == std::string::npos) return "download";
  return name;
}

}  // namespace

std::filesystem::path download_destination(
    const std::filesystem::path& folder, std::string_view suggested_name,
    const std::function<bool(const std::filesystem::path&)>& exists) {
  const std::string name = plain_file_name(suggested_name);
  std::filesystem::path candidate = folder / name;
  if (!exists(candidate)) return candidate;
  const auto dot = name.find_last_of('.');
  const bool has_extension = dot != std::string::npos && dot > 0;
  const std::string stem = has_extension ? name.substr(0, dot) : name;
  const std::string extension = has_extension ? name.substr(dot) : "";
  for (int n = 2;; ++n) {
    std::string numbered = stem;
    numbered.append(" (").append(std::to_string(n)).append(")").append(extension);
    candidate = folder / numbered;
    if (!exists(candidate)) return candidate;
  }
}

}  // namespace miraq::shell
