/*
 * Tests the steps that turn a site folder into embedded assets: finding inline scripts, hashing
 * them, choosing media types, giving each path a slot and packing the whole folder. The earlier
 * tests feed each step literals or generated paths. The last runs pack_site on the folder in
 * MIRAQ_TEST_SITE_DIR, so its expected counts must change along with that folder's files.
 */
#include "asset_pack.hpp"

#include <gtest/gtest.h>

#include <array>
#include <string>

#include "assets/asset_table.hpp"

namespace miraq::pack {

namespace {

// Upper-case tags count, a quoted > does not end a tag, and a line break may follow the tag name.
// A script with src, one inside an HTML comment and the longer tag name "scripts" are left out.
// Bodies keep their exact bytes, as in the newline after f(), because a CSP hash covers every one
// of them.
TEST(InlineScripts, TakesTheBodiesOfScriptsWithoutSrc) {
  const std::string html =
      "<html><head><script>a()</script><SCRIPT type=\"module\">b()</SCRIPT>"
      "<script src=\"/x.js\"></script><script data-x='>' >c()</script>"
      "<!-- <script>d()</script> --><scripts>e()</scripts>"
      "<script\n>f()\n</script></head></html>";
  const auto scripts = inline_scripts(html);
  ASSERT_EQ(scripts.size(), 4U);
  EXPECT_EQ(scripts[0], "a()");
  EXPECT_EQ(scripts[1], "b()");
  EXPECT_EQ(scripts[2], "c()");
  EXPECT_EQ(scripts[3], "f()\n");
}

// The single quotes belong to the result, as a policy writes its hash sources with them.
TEST(CspHash, MatchesTheKnownHashOfAScript) {
  EXPECT_EQ(csp_hash("alert('Hello, world.');"),
            "'sha256-qznLcsROx4GACP2dm0UCKCzCG+HiZ1guq6ZZDob/Tng='");
}

// The last two paths have no extension, so their content decides. The PNG-like view is given its
// length of 6 because it holds a zero byte, where a plain literal would be cut short.
TEST(MediaType, ComesFromTheExtensionElseTheContent) {
  struct Case {
    const char* path;
    std::string_view content;
    const char* type;
  };
  const std::array<Case, 7> cases{{
      {"/index.html", "", "text/html; charset=utf-8"},
      {"/assets/index-abc.js", "", "text/javascript; charset=utf-8"},
      {"/assets/index-abc.css", "", "text/css; charset=utf-8"},
      {"/data/quran-full.json.gz", "", "application/gzip"},
      {"/manifest.webmanifest", "", "application/manifest+json"},
      {"/_headers", "/*\n  X-Frame-Options: DENY\n", "text/plain; charset=utf-8"},
      {"/blob", std::string_view("\x89PNG\x00\x01", 6), "application/octet-stream"},
  }};
  for (const Case& c : cases) {
    EXPECT_EQ(media_type_for(c.path, c.content), c.type) << c.path;
  }
}

TEST(FindSlots, PlacesEveryPathOfALargeSetInASlotOfItsOwn) {
  std::vector<PackedFile> files;
  for (int i = 0; i < 500; ++i) {
    PackedFile f;
    f.path = "/assets/file-" + std::to_string(i) + ".js";
    files.push_back(f);
  }
  const auto table = find_slots(files);
  ASSERT_TRUE(table);
  std::vector<assets::EmbeddedAsset> entries;
  entries.reserve(files.size());
  for (const PackedFile& f : files) entries.push_back({f.path, "", "", 0, {}});
  const assets::AssetSet set{entries, table->seeds, table->slots};
  EXPECT_TRUE(assets::is_collision_free(set));
  for (const PackedFile& f : files) EXPECT_EQ(assets::find_asset(set, f.path)->path, f.path);
  std::vector<std::uint32_t> wrong_seeds = table->seeds;
  // Taking the bucket of a path that exists makes sure the changed seed matters; the seed of an
  // empty bucket would move nothing.
  wrong_seeds[assets::bucket_of(files[0].path, wrong_seeds.size())] += 1;
  EXPECT_FALSE(assets::is_collision_free({entries, wrong_seeds, table->slots}));
}

TEST(PackSite, StoresEachFileOnceWithTheHashesOfItsHtml) {
  auto files = pack_site(MIRAQ_TEST_SITE_DIR);
  ASSERT_TRUE(files) << files.error().message;
  ASSERT_EQ(files->size(), 7U);
  EXPECT_EQ(files->front().path, "/_headers");
  for (const PackedFile& f : *files) {
    if (f.path == "/index.html") {
      EXPECT_EQ(f.script_hashes.size(), 2U);
    } else {
      EXPECT_TRUE(f.script_hashes.empty()) << f.path;
    }
  }
  // A folder that does not exist gives an empty list and no error.
  auto none = pack_site(std::string(MIRAQ_TEST_SITE_DIR) + "/no-such-dir");
  ASSERT_TRUE(none);
  EXPECT_TRUE(none->empty());
}

}  // namespace

}  // namespace miraq::pack
