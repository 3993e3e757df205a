/*
 * Checks how a request path becomes a response from the embedded files. resolve_path maps the
 * request to a stored file, find_asset looks up one exact path, and serve_asset answers with the
 * unpacked body, media type and, for HTML, a policy completed with that page's script hashes. The
 * tests share the read-only test_site_assets, so their expected paths, bodies and counts must
 * change together with that set.
 */
#include "assets/asset_server.hpp"

#include <gtest/gtest.h>

#include <array>
#include <string>

namespace miraq::assets {

// Declared outside the unnamed namespace: inside it the name would have internal linkage and could
// not refer to the set defined in another source file.
extern const AssetSet test_site_assets;

namespace {

struct MappingCase {
  const char* request;
  const char* file;
};

TEST(ResolvePath, MapsRequestsToFilesWithTheEntryDocumentAsFallback) {
  // Query and fragment are ignored, "%2E" is decoded to a dot, and a trailing slash makes no
  // difference: "/about/" still finds "/about.html".
  const std::array<MappingCase, 11> cases{{
      {"/", "/index.html"},
      {"", "/index.html"},
      {"/index.html", "/index.html"},
      {"/data/chapters-en.json", "/data/chapters-en.json"},
      {"/no/such/page", "/index.html"},
      {"/about", "/about.html"},
      {"/about/", "/about.html"},
      {"/guide", "/guide/index.html"},
      {"/guide/", "/guide/index.html"},
      {"/about?tab=1#top", "/about.html"},
      {"/assets/app%2Ecss", "/assets/app.css"},
  }};
  for (const MappingCase& c : cases) {
    const EmbeddedAsset* file = resolve_path(test_site_assets, c.request);
    ASSERT_NE(file, nullptr) << c.request;
    EXPECT_EQ(file->path, c.file) << c.request;
  }
}

TEST(ResolvePath, AnswersNothingWhenTheSetHasNoEntryDocument) {
  const AssetSet empty{};
  EXPECT_EQ(resolve_path(empty, "/"), nullptr);
  EXPECT_EQ(serve_asset(empty, "/index.html", "").status, 404);
}

TEST(FindAsset, FindsEveryStoredPathAndNoOther) {
  for (const EmbeddedAsset& f : test_site_assets.files) {
    // Comparing addresses shows that the stored entry itself is returned, not a copy.
    EXPECT_EQ(find_asset(test_site_assets, f.path), &f) << f.path;
  }
  EXPECT_EQ(find_asset(test_site_assets, "/index.htm"), nullptr);
  // The lookup is case-sensitive.
  EXPECT_EQ(find_asset(test_site_assets, "/INDEX.HTML"), nullptr);
  // A fixed count keeps the loop above from passing on an empty set.
  EXPECT_EQ(test_site_assets.files.size(), 7U);
}

TEST(ServeAsset, AnswersJsonUnchangedWithItsMediaType) {
  const AssetResponse r = serve_asset(test_site_assets, "/data/chapters-en.json", "policy;");
  EXPECT_EQ(r.status, 200);
  EXPECT_EQ(r.media_type, "application/json");
  EXPECT_EQ(r.body, "[{\"id\":1,\"name_simple\":\"Al-Fatihah\"}]\n");
  // The policy passed in is left out of a JSON answer.
  EXPECT_TRUE(r.content_security_policy.empty());
}

TEST(ServeAsset, AnswersTheGzipFileAsItsOwnBytes) {
  const AssetResponse r = serve_asset(test_site_assets, "/data/quran-full.json.gz", "");
  EXPECT_EQ(r.media_type, "application/gzip");
  ASSERT_GE(r.body.size(), 2U);
  // Plain char may be signed, which would make 0x8B negative, so both bytes are cast before they
  // are compared with the gzip signature.
  EXPECT_EQ(static_cast<unsigned char>(r.body[0]), 0x1FU);
  EXPECT_EQ(static_cast<unsigned char>(r.body[1]), 0x8BU);
}

TEST(ServeAsset, SendsHtmlWithThePolicyCompletedByItsScriptHashes) {
  // An unknown path gets the entry document with status 200, not 404.
  const AssetResponse r = serve_asset(test_site_assets, "/no/such/page", "default-src 'self';");
  EXPECT_EQ(r.status, 200);
  EXPECT_EQ(r.media_type, "text/html; charset=utf-8");
  EXPECT_NE(r.body.find("alert('Hello, world.');"), std::string::npos);
  ASSERT_EQ(find_asset(test_site_assets, "/index.html")->script_hashes.size(), 2U);
  EXPECT_TRUE(r.content_security_policy.starts_with(
      "default-src 'self' 'sha256-qznLcsROx4GACP2dm0UCKCzCG+HiZ1guq6ZZDob/Tng=' 'sha256-"))
      << r.content_security_policy;
}

TEST(BrotliDecompress, RefusesBytesThatAreNotTheStoredFile) {
  EXPECT_FALSE(brotli_decompress("not brotli", 10));
  const EmbeddedAsset* css = find_asset(test_site_assets, "/assets/app.css");
  ASSERT_NE(css, nullptr);
  // The size must match exactly; even one byte more than the file unpacks to is refused.
  EXPECT_FALSE(brotli_decompress(css->brotli, css->size + 1));
  EXPECT_EQ(*brotli_decompress(css->brotli, css->size), "body { margin: 0; }\n");
}

}  // namespace

}  // namespace miraq::assets
