/*
 * Checks that build_context turns an asset set and the service origins into one context, or into
 * an error that gives the reason. The web data folder follows XDG_DATA_HOME, so each test sets
 * that variable before it builds. A failure of the policy step comes back with a prefix in front
 * of its own message.
 */
#include "app/context.hpp"

#include <gtest/gtest.h>

#include <cstdlib>

#include "service_origins.hpp"

namespace miraq::assets {
extern const AssetSet test_site_assets;
}  // namespace miraq::assets

namespace miraq::app {

namespace {

using test::service_origins;

TEST(BuildContext, HoldsTheWindowThePolicyAndTheEngineFolderBelowTheAppData) {
  ::setenv("XDG_DATA_HOME", "/tmp/miraq-context-test", 1);
  auto context = build_context(assets::test_site_assets, service_origins);
  ASSERT_TRUE(context) << context.error().message;
  EXPECT_EQ(context->web_data_dir, "/tmp/miraq-context-test/com.miraq.quran/webview");
  EXPECT_EQ(context->window.title, "Miraq \xE2\x80\x94 Quran, Audio & Adhkar");
  EXPECT_EQ(context->window.min_width, 380);
  EXPECT_EQ(context->window.min_height, 600);
  EXPECT_TRUE(context->content_security_policy.starts_with("default-src 'self' ipc: "));
  // Addresses are compared: the context points at the caller's set, so that set has to outlive it.
  EXPECT_EQ(context->assets, &assets::test_site_assets);
}

TEST(BuildContext, FailsWithTheReasonWhenASettingOrTheEntryDocumentIsMissing) {
  ::setenv("XDG_DATA_HOME", "/tmp/miraq-context-test", 1);
  const assets::AssetSet empty{};
  EXPECT_EQ(build_context(empty, service_origins).error().message,
            "the embedded front end has no /index.html (build the front end first)");
  // The shared origins are constexpr, so the bad value goes into a copy.
  Origins bad = service_origins;
  bad.quran_api_base = "api.quran.com";
  EXPECT_EQ(build_context(assets::test_site_assets, bad).error().message,
            "content security policy: quranApiBase: not an http(s) URL: api.quran.com");
}

}  // namespace

}  // namespace miraq::app
