#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

namespace miraq::assets {

// One file of the built front end, as the packer stored it.
struct EmbeddedAsset {
  std::string_view path;                            // "/" + its path below the site folder
  std::string_view media_type;                      // the Content-Type it is served with
  std::string_view brotli;                          // the file's bytes, Brotli-compressed
  std::size_t size;                                 // the file's size before compression
  std::span<const std::string_view> script_hashes;  // 'sha256-…' of each inline script (HTML)
};

// A packed asset set with a collision-free two-level table over its paths ("hash and
// displace"): a path's bucket gives the seed of its second hash, which names its slot.
struct AssetSet {
  std::span<const EmbeddedAsset> files;
  std::span<const std::uint32_t> seeds;  // per bucket; power-of-two length
  std::span<const std::int16_t> slots;   // power-of-two length; index into files, or -1
};

// FNV-1a over the path, started from a seed.
constexpr std::uint64_t path_hash(std::string_view path, std::uint64_t seed) {
  std::uint64_t h = 14695981039346656037ULL ^ (seed * 0x9E3779B97F4A7C15ULL);
  for (const char c : path) {
    h ^= static_cast<unsigned char>(c);
    h *= 1099511628211ULL;
  }
  return h ^ (h >> 29U);
}

constexpr std::size_t bucket_of(std::string_view path, std::size_t bucket_count) {
  return static_cast<std::size_t>(path_hash(path, 0) & (bucket_count - 1));
}

constexpr std::size_t slot_of(std::string_view path, std::uint32_t seed, std::size_t slot_count) {
  return static_cast<std::size_t>(path_hash(path, std::uint64_t{seed} + 1) & (slot_count - 1));
}

constexpr bool is_power_of_two(std::size_t n) { return n != 0 && (n & (n - 1)) == 0; }

// The slot a path is looked up in: two hashes, whatever the size of the set.
constexpr std::size_t slot_for(const AssetSet& set, std::string_view path) {
  return slot_of(path, set.seeds[bucket_of(path, set.seeds.size())], set.slots.size());
}

// True when each file sits in the slot its path leads to: checked by the generated table with
// static_assert, so a stale or hand-edited table does not compile.
constexpr bool is_collision_free(const AssetSet& set) {
  if (!is_power_of_two(set.slots.size()) || !is_power_of_two(set.seeds.size())) return false;
  std::size_t placed = 0;
  for (std::size_t s = 0; s < set.slots.size(); ++s) {
    if (set.slots[s] < 0) continue;
    const auto index = static_cast<std::size_t>(set.slots[s]);
    if (index >= set.files.size() || slot_for(set, set.files[index].path) != s) return false;
    ++placed;
  }
  return placed == set.files.size();
}

// The file stored under exactly this path, or nullptr: two hashes and one comparison.
constexpr const EmbeddedAsset* find_asset(const AssetSet& set, std::string_view path) {
  if (set.slots.empty() || set.seeds.empty()) return nullptr;
  const std::int16_t index = set.slots[slot_for(set, path)];
  if (index < 0) return nullptr;
  const EmbeddedAsset& file = set.files[static_cast<std::size_t>(index)];
  return file.path == path ? &file : nullptr;
}

// The front end's built site, packed by host/tools at build time.
extern const AssetSet site_assets;

}  // namespace miraq::assets
