/*
 * Pins down the text of the content security policy from the settings to the final header value.
 * source_of cuts a URL down to its origin, content_security_policy builds the directives from the
 * origins, with_saved_audio_source adds a local listener, and complete_policy adds a page's script
 * hashes. Tests that need other settings change a copy of service_origins, so a refusal can be
 * traced to the one value changed.
 */
#include "app/csp.hpp"

#include <gtest/gtest.h>

#include <array>
#include <string>

#include "service_origins.hpp"

namespace miraq::app {

namespace {

using test::service_origins;

TEST(ContentSecurityPolicy, ListsEveryDirectiveInOrderEachEndingWithSemicolon) {
  auto policy = content_security_policy(service_origins);
  ASSERT_TRUE(policy) << policy.error().message;
  EXPECT_EQ(*policy,
            "default-src 'self' ipc: ipc://localhost; "
            "script-src 'self' 'wasm-unsafe-eval'; "
            "img-src 'self' data: blob:; "
            "connect-src 'self' ipc: ipc://localhost https://api.quran.com "
            "https://*.quranicaudio.com https://*.quran.com https://verses.quran.com "
            "https://fonts.googleapis.com https://fonts.gstatic.com; "
            "media-src 'self' blob: https://*.quranicaudio.com https://*.quran.com; "
            "style-src 'self' 'unsafe-inline' https://fonts.googleapis.com; "
            "font-src 'self' https://verses.quran.com https://*.quran.com "
            "https://fonts.gstatic.com;");
}

TEST(ContentSecurityPolicy, OpensTheSavedAudioListenerToMediaAndFetchOnly) {
  auto policy = content_security_policy(service_origins);
  ASSERT_TRUE(policy);
  const std::string opened = with_saved_audio_source(*policy, "http://127.0.0.1:40123");
  // The neighbours are part of the search text, so this also proves that the source lands at the
  // end of connect-src, before the semicolon.
  EXPECT_NE(opened.find("https://fonts.gstatic.com http://127.0.0.1:40123; media-src"),
            std::string::npos)
      << opened;
  EXPECT_NE(opened.find("https://*.quran.com http://127.0.0.1:40123; style-src"), std::string::npos)
      << opened;
  // Nowhere else: scripts, frames, styles and images stay as they were.
  std::string rest = opened;
  // The source with its leading blank is 23 characters long. Two rounds remove one copy from each
  // of the two directives; a third copy would survive and break the comparison below, and a
  // missing one makes erase throw.
  for (int k = 0; k < 2; ++k) rest.erase(rest.find(" http://127.0.0.1:40123"), 23);
  EXPECT_EQ(rest, *policy);
}

TEST(ContentSecurityPolicy, KeepsTheSchemeAndPortOfALocalServiceOverride) {
  Origins local = service_origins;
  local.quran_api_base = "http://127.0.0.1:8123/api/v4";
  auto policy = content_security_policy(local);
  ASSERT_TRUE(policy);
  EXPECT_NE(policy->find("connect-src 'self' ipc: ipc://localhost http://127.0.0.1:8123 "),
            std::string::npos);
}

TEST(ContentSecurityPolicy, TakesFullOriginsForTheCdnAndFontHostsAsTheyAre) {
  Origins local = service_origins;
  local.audio_cdn_domain = "http://127.0.0.1:8787";
  local.web_font_css_host = "http://127.0.0.1:8787/";
  local.web_font_file_host = "https://fonts.local";
  auto policy = content_security_policy(local);
  ASSERT_TRUE(policy) << policy.error().message;
  EXPECT_NE(policy->find("media-src 'self' blob: http://127.0.0.1:8787 https://*.quran.com;"),
            std::string::npos)
      << *policy;
  EXPECT_NE(policy->find("style-src 'self' 'unsafe-inline' http://127.0.0.1:8787;"),
            std::string::npos)
      << *policy;
  EXPECT_NE(policy->find("https://fonts.local;"), std::string::npos) << *policy;

  // An origin with a path or anything after it would be a prefix, not an origin.
  for (const char* bad : {"http://127.0.0.1:8787/qdc", "http://127.0.0.1:8787; script-src *",
                          "ftp://127.0.0.1", "http://"}) {
    // The other overrides stay valid, so only this setting can cause the refusal.
    local.audio_cdn_domain = bad;
    auto refused = content_security_policy(local);
    ASSERT_FALSE(refused) << bad;
    EXPECT_EQ(refused.error().message, std::string("audioCdnDomain is not a domain name: ") + bad);
  }
}

TEST(ContentSecurityPolicy, RefusesAnUnusableSettingByName) {
  Origins bad = service_origins;
  // A semicolon ends a directive, so this value would otherwise add a script-src of its own to the
  // policy.
  bad.audio_cdn_domain = "quranicaudio.com; script-src *";
  auto policy = content_security_policy(bad);
  ASSERT_FALSE(policy);
  EXPECT_EQ(policy.error().message,
            "audioCdnDomain is not a domain name: quranicaudio.com; script-src *");
  // Start again from good values, or the earlier bad domain would be what fails.
  bad = service_origins;
  bad.web_font_css_host = "fonts.googleapis.com/css";
  EXPECT_FALSE(content_security_policy(bad));
  bad = service_origins;
  bad.quran_api_base = "api.quran.com";
  EXPECT_FALSE(content_security_policy(bad));
}

TEST(SourceOf, TakesSchemeHostAndPortOfHttpUrls) {
  struct Case {
    const char* url;
    const char* source;  // nullptr: refused
  };
  // Path, query and fragment are cut off while a port is kept. 99999999 is refused because a port
  // ends at 65535.
  const std::array<Case, 8> cases{{
      {"https://api.quran.com/api/v4", "https://api.quran.com"},
      {"https://verses.quran.com", "https://verses.quran.com"},
      {"http://127.0.0.1:8080/x?y", "http://127.0.0.1:8080"},
      {"https://a.b#frag", "https://a.b"},
      {"ftp://a.b", nullptr},
      {"https://", nullptr},
      {"https://a b", nullptr},
      {"https://a.b:99999999", nullptr},
  }};
  for (const Case& c : cases) {
    auto source = source_of(c.url);
    if (c.source == nullptr) {
      EXPECT_FALSE(source) << c.url;
    } else {
      ASSERT_TRUE(source) << c.url;
      EXPECT_EQ(*source, c.source);
    }
  }
}

TEST(CompletePolicy, AddsThePageHashesWhereScriptsAreJudged) {
  const std::array<std::string_view, 2> hashes{"'sha256-a'", "'sha256-b'"};
  // The hashes go into script-src if there is one, else into default-src wherever it stands, else
  // into a new script-src that starts with 'self'. Browsers fall back to default-src for scripts
  // only when script-src is absent.
  EXPECT_EQ(complete_policy("default-src 'self' ipc:; img-src 'self';", hashes),
            "default-src 'self' ipc: 'sha256-a' 'sha256-b'; img-src 'self';");
  EXPECT_EQ(complete_policy("img-src 'self'; default-src 'self';", hashes),
            "img-src 'self'; default-src 'self' 'sha256-a' 'sha256-b';");
  EXPECT_EQ(complete_policy("img-src 'self';", hashes),
            "img-src 'self'; script-src 'self' 'sha256-a' 'sha256-b';");
  EXPECT_EQ(complete_policy("default-src 'self'; script-src 'self' 'wasm-unsafe-eval';", hashes),
            "default-src 'self'; script-src 'self' 'wasm-unsafe-eval' 'sha256-a' 'sha256-b';");
  // Without hashes the policy comes back unchanged.
  EXPECT_EQ(complete_policy("default-src 'self';", {}), "default-src 'self';");
}

}  // namespace

}  // namespace miraq::app
