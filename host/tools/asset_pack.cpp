#include "asset_pack.hpp"

#include <brotli/encode.h>
#include <openssl/evp.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <fstream>
#include <iterator>
#include <sstream>
#include <system_error>

#include "assets/asset_table.hpp"

namespace miraq::pack {

namespace fs = std::filesystem;

namespace {

char lower(char c) { return static_cast<char>(std::tolower(static_cast<unsigned char>(c))); }

bool starts_with_nocase(std::string_view text, std::size_t at, std::string_view word) {
  if (text.size() - at < word.size()) return false;
  for (std::size_t i = 0; i < word.size(); ++i) {
    if (lower(text[at + i]) != word[i]) return false;
  }
  return true;
}

std::size_t find_nocase(std::string_view text, std::size_t from, std::string_view word) {
  for (std::size_t i = from; i + word.size() <= text.size(); ++i) {
    if (starts_with_nocase(text, i, word)) return i;
  }
  return std::string_view::npos;
}

bool is_space(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f'; }

// Reads the attributes of a start tag from `at` (just after its name) to its '>'. Returns the
// position after '>' and whether a src attribute was present.
std::pair<std::size_t, bool> scan_start_tag(std::string_view html, std::size_t at) {
  bool has_src = false;
  std::size_t i = at;
  while (i < html.size() && html[i] != '>') {
    if (is_space(html[i]) || html[i] == '/') {
      ++i;
      continue;
    }
    const std::size_t name_start = i;
    while (i < html.size() && !is_space(html[i]) && html[i] != '=' && html[i] != '>' &&
           html[i] != '/') {
      ++i;
    }
    std::string name(html.substr(name_start, i - name_start));
    std::transform(name.begin(), name.end(), name.begin(), lower);
    if (name == "src") has_src = true;
    while (i < html.size() && is_space(html[i])) ++i;
    if (i < html.size() && html[i] == '=') {
      ++i;
      while (i < html.size() && is_space(html[i])) ++i;
      if (i < html.size() && (html[i] == '"' || html[i] == '\'')) {
        const char quote = html[i];
        const std::size_t close = html.find(quote, i + 1);
        i = close == std::string_view::npos ? html.size() : close + 1;
      } else {
        while (i < html.size() && !is_space(html[i]) && html[i] != '>') ++i;
      }
    }
  }
  return {i < html.size() ? i + 1 : html.size(), has_src};
}

std::string base64(const unsigned char* data, std::size_t size) {
  std::string out(4 * ((size + 2) / 3), '\0');
  const int written =
      EVP_EncodeBlock(reinterpret_cast<unsigned char*>(out.data()), data, static_cast<int>(size));
  out.resize(static_cast<std::size_t>(written));
  return out;
}

bool ends_with(std::string_view text, std::string_view suffix) {
  return text.size() >= suffix.size() && text.substr(text.size() - suffix.size()) == suffix;
}

bool is_utf8_text(std::string_view bytes) {
  std::size_t i = 0;
  while (i < bytes.size()) {
    const auto c = static_cast<unsigned char>(bytes[i]);
    std::size_t extra = 0;
    if (c == 0) return false;
    if (c < 0x80) {
      extra = 0;
    } else if ((c & 0xE0U) == 0xC0U) {
      extra = 1;
    } else if ((c & 0xF0U) == 0xE0U) {
      extra = 2;
    } else if ((c & 0xF8U) == 0xF0U) {
      extra = 3;
    } else {
      return false;
    }
    if (bytes.size() - i <= extra) return extra == 0;
    for (std::size_t k = 1; k <= extra; ++k) {
      if ((static_cast<unsigned char>(bytes[i + k]) & 0xC0U) != 0x80U) return false;
    }
    i += extra + 1;
  }
  return true;
}

// A C++ string literal of any bytes. Octal escapes are always three digits, so a digit that
// follows cannot extend them.
void append_literal(std::string& out, std::string_view bytes) {
  constexpr std::size_t line_bytes = 96;
  out += '"';
  std::size_t on_line = 0;
  for (const char ch : bytes) {
    const auto c = static_cast<unsigned char>(ch);
    if (c >= 0x20 && c < 0x7F && c != '"' && c != '\\' && c != '?') {
      out += ch;
    } else {
      const std::array<char, 5> esc{'\\', static_cast<char>('0' + ((c >> 6U) & 7U)),
                                    static_cast<char>('0' + ((c >> 3U) & 7U)),
                                    static_cast<char>('0' + (c & 7U)), '\0'};
      out += esc.data();
    }
    if (++on_line == line_bytes) {
      out += "\"\n    \"";
      on_line = 0;
    }
  }
  out += '"';
}

}  // namespace

std::vector<std::string> inline_scripts(std::string_view html) {
  std::vector<std::string> scripts;
  std::size_t i = 0;
  while (i < html.size()) {
    const std::size_t comment = html.find("<!--", i);
    const std::size_t tag = find_nocase(html, i, "<script");
    if (tag == std::string_view::npos) break;
    if (comment != std::string_view::npos && comment < tag) {
      const std::size_t end = html.find("-->", comment + 4);
      if (end == std::string_view::npos) break;
      i = end + 3;
      continue;
    }
    const std::size_t after_name = tag + 7;
    if (after_name < html.size() && !is_space(html[after_name]) && html[after_name] != '>' &&
        html[after_name] != '/') {
      i = after_name;  // some other element, such as <scripts>
      continue;
    }
    const auto [body_start, has_src] = scan_start_tag(html, after_name);
    const std::size_t close = find_nocase(html, body_start, "</script");
    const std::size_t body_end = close == std::string_view::npos ? html.size() : close;
    if (!has_src) scripts.emplace_back(html.substr(body_start, body_end - body_start));
    i = body_end;
  }
  return scripts;
}

std::string csp_hash(std::string_view script) {
  std::array<unsigned char, EVP_MAX_MD_SIZE> digest{};
  unsigned int length = 0;
  EVP_Digest(script.data(), script.size(), digest.data(), &length, EVP_sha256(), nullptr);
  return "'sha256-" + base64(digest.data(), length) + "'";
}

std::string media_type_for(std::string_view path, std::string_view content) {
  struct Known {
    std::string_view extension;
    std::string_view media_type;
  };
  static constexpr std::array<Known, 22> known{{
      {".html", "text/html; charset=utf-8"},
      {".js", "text/javascript; charset=utf-8"},
      {".mjs", "text/javascript; charset=utf-8"},
      {".css", "text/css; charset=utf-8"},
      {".json", "application/json"},
      {".map", "application/json"},
      {".webmanifest", "application/manifest+json"},
      {".svg", "image/svg+xml"},
      {".ico", "image/x-icon"},
      {".png", "image/png"},
      {".jpg", "image/jpeg"},
      {".webp", "image/webp"},
      {".gz", "application/gzip"},
      {".txt", "text/plain; charset=utf-8"},
      {".woff2", "font/woff2"},
      {".woff", "font/woff"},
      {".ttf", "font/ttf"},
      {".otf", "font/otf"},
      {".mp3", "audio/mpeg"},
      {".ogg", "audio/ogg"},
      {".wasm", "application/wasm"},
      {".xml", "application/xml"},
  }};
  for (const Known& k : known) {
    if (ends_with(path, k.extension)) return std::string(k.media_type);
  }
  return is_utf8_text(content) ? "text/plain; charset=utf-8" : "application/octet-stream";
}

std::string brotli_compress(std::string_view bytes) {
  // Top quality costs seconds on the multi-megabyte text file, for a few percent.
  const int quality = bytes.size() > (std::size_t{1} << 20U) ? 9 : BROTLI_MAX_QUALITY;
  std::string out(BrotliEncoderMaxCompressedSize(bytes.size()), '\0');
  std::size_t out_size = out.size();
  const BROTLI_BOOL ok =
      BrotliEncoderCompress(quality, BROTLI_DEFAULT_WINDOW, BROTLI_MODE_GENERIC, bytes.size(),
                            reinterpret_cast<const std::uint8_t*>(bytes.data()), &out_size,
                            reinterpret_cast<std::uint8_t*>(out.data()));
  if (ok == BROTLI_FALSE) return {};
  out.resize(out_size);
  return out;
}

Result<std::vector<PackedFile>> pack_site(const fs::path& site) {
  std::vector<PackedFile> files;
  std::error_code ec;
  if (!fs::exists(site, ec)) return files;  // nothing built yet: an empty set
  fs::recursive_directory_iterator it(site, ec);
  if (ec) return fail("List site failed: ", ec);
  for (const fs::recursive_directory_iterator end; it != end; it.increment(ec)) {
    if (ec) return fail("List site failed: ", ec);
    if (!it->is_regular_file(ec)) continue;
    std::ifstream in(it->path(), std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) return fail("Read failed: ", it->path().string());
    PackedFile file;
    file.path = "/" + it->path().lexically_relative(site).generic_string();
    file.media_type = media_type_for(file.path, bytes);
    if (ends_with(file.path, ".html")) {
      for (const std::string& script : inline_scripts(bytes)) {
        file.script_hashes.push_back(csp_hash(script));
      }
    }
    file.size = bytes.size();
    file.brotli = brotli_compress(bytes);
    if (file.brotli.empty() && !bytes.empty()) return fail("Compress failed: ", file.path);
    files.push_back(std::move(file));
  }
  std::sort(files.begin(), files.end(),
            [](const PackedFile& a, const PackedFile& b) { return a.path < b.path; });
  return files;
}

std::optional<SlotTable> find_slots(const std::vector<PackedFile>& files) {
  if (files.size() > 16'000) return std::nullopt;  // slots hold 16-bit indexes
  std::size_t slot_count = 1;
  while (slot_count < 2 * files.size()) slot_count *= 2;
  std::size_t bucket_count = 1;
  while (bucket_count * 2 < files.size()) bucket_count *= 2;
  std::vector<std::vector<std::size_t>> buckets(bucket_count);
  for (std::size_t i = 0; i < files.size(); ++i) {
    buckets[assets::bucket_of(files[i].path, bucket_count)].push_back(i);
  }
  std::vector<std::size_t> order(bucket_count);
  for (std::size_t b = 0; b < bucket_count; ++b) order[b] = b;
  // Fullest buckets first, while most slots are still free.
  std::stable_sort(order.begin(), order.end(), [&buckets](std::size_t a, std::size_t b) {
    return buckets[a].size() > buckets[b].size();
  });
  SlotTable table{std::vector<std::uint32_t>(bucket_count, 0),
                  std::vector<std::int16_t>(slot_count, -1)};
  for (const std::size_t b : order) {
    if (buckets[b].empty()) break;
    bool placed = false;
    for (std::uint32_t seed = 0; seed < 10'000'000 && !placed; ++seed) {
      std::vector<std::size_t> taken;
      for (const std::size_t i : buckets[b]) {
        const std::size_t s = assets::slot_of(files[i].path, seed, slot_count);
        if (table.slots[s] >= 0 || std::find(taken.begin(), taken.end(), s) != taken.end()) break;
        taken.push_back(s);
      }
      if (taken.size() != buckets[b].size()) continue;
      for (std::size_t k = 0; k < taken.size(); ++k) {
        table.slots[taken[k]] = static_cast<std::int16_t>(buckets[b][k]);
      }
      table.seeds[b] = seed;
      placed = true;
    }
    if (!placed) return std::nullopt;
  }
  return table;
}

std::string generate_source(const std::vector<PackedFile>& files, const SlotTable& table,
                            std::string_view symbol) {
  std::string out =
      "// Generated by miraq_asset_packer from the built front end; do not edit.\n"
      "#include <array>\n#include <cstdint>\n#include <string_view>\n\n"
      "#include \"assets/asset_table.hpp\"\n\n"
      "namespace miraq::assets {\n\nnamespace {\n\nusing namespace std::string_view_literals;\n\n";
  for (std::size_t i = 0; i < files.size(); ++i) {
    const PackedFile& f = files[i];
    out += "// " + f.path + "\nconstexpr std::string_view file_" + std::to_string(i) + " =\n    ";
    append_literal(out, f.brotli);
    out += "sv;\n";
    out += "constexpr std::array<std::string_view, " + std::to_string(f.script_hashes.size()) +
           "> hashes_" + std::to_string(i) + "{";
    for (const std::string& h : f.script_hashes) {
      append_literal(out, h);
      out += "sv, ";
    }
    out += "};\n\n";
  }
  out += "constexpr std::array<EmbeddedAsset, " + std::to_string(files.size()) + "> files{{\n";
  for (std::size_t i = 0; i < files.size(); ++i) {
    const PackedFile& f = files[i];
    const std::string n = std::to_string(i);
    out += "    {";
    append_literal(out, f.path);
    out += "sv, ";
    append_literal(out, f.media_type);
    out += "sv, file_";
    out += n;
    out += ", " + std::to_string(f.size);
    out += ", hashes_";
    out += n;
    out += "},\n";
  }
  out += "}};\n\nconstexpr std::array<std::uint32_t, " + std::to_string(table.seeds.size()) +
         "> seeds{";
  for (const std::uint32_t s : table.seeds) out += std::to_string(s) + "U, ";
  out +=
      "};\n\nconstexpr std::array<std::int16_t, " + std::to_string(table.slots.size()) + "> slots{";
  for (const std::int16_t s : table.slots) out += std::to_string(s) + ", ";
  out += "};\n\nconstexpr AssetSet packed{files, seeds, slots};\n";
  out += "static_assert(is_collision_free(packed));\n\n}  // namespace\n\n";
  out += "extern const AssetSet " + std::string(symbol) + ";\n";
  out += "const AssetSet " + std::string(symbol) + " = packed;\n\n";
  out += "}  // namespace miraq::assets\n";
  return out;
}

}  // namespace miraq::pack
