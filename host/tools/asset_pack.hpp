#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/result.hpp"

// The build step that turns the front end's built site into a C++ source file.
namespace miraq::pack {

// One file ready to be written into the generated table.
struct PackedFile {
  std::string path;  // "/" + relative path with "/" separators
  std::string media_type;
  std::string brotli;
  std::size_t size = 0;
  std::vector<std::string> script_hashes;
};

// The bodies of every inline script (a <script> element without src) of an HTML document.
std::vector<std::string> inline_scripts(std::string_view html);

// The content-security-policy hash source of a script body: 'sha256-' + Base64 digest + '.
std::string csp_hash(std::string_view script);

// The Content-Type a file is served with, from its extension, else from its content.
std::string media_type_for(std::string_view path, std::string_view content);

std::string brotli_compress(std::string_view bytes);

// Every regular file below `site`, sorted by path, compressed and, for HTML, with its hashes.
Result<std::vector<PackedFile>> pack_site(const std::filesystem::path& site);

struct SlotTable {
  std::vector<std::uint32_t> seeds;
  std::vector<std::int16_t> slots;
};

// Per-bucket seeds and a slot table under which every path has a slot of its own.
std::optional<SlotTable> find_slots(const std::vector<PackedFile>& files);

// The C++ source defining `const miraq::assets::AssetSet <symbol>`.
std::string generate_source(const std::vector<PackedFile>& files, const SlotTable& table,
                            std::string_view symbol);

}  // namespace miraq::pack
