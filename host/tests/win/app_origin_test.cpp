// The app's origin: which requests the embedded assets answer, and what they answer with.
#include "platform/win/app_origin.hpp"

#include <gtest/gtest.h>

#include <array>
#include <optional>
#include <string>

#include "assets/asset_server.hpp"

namespace miraq {
namespace {

TEST(AppOrigin, OnlyTheAppsOwnOriginIsServed) {
  struct Case {
    const char* uri;
    std::optional<std::string> path;
  };
  const std::array cases{
      Case{"https://miraq.localhost/index.html", "/index.html"},
      Case{"https://miraq.localhost/", "/"},
      Case{"https://miraq.localhost", "/"},
      Case{"https://miraq.localhost/assets/app.js?v=2#top", "/assets/app.js"},
      Case{"https://miraq.localhost?x=1", "/"},
      Case{"https://miraq.localhost/a%20b.svg", "/a%20b.svg"},
      // Look-alikes: a longer host, a port, user info, another scheme.
      Case{"https://miraq.localhost.example.com/index.html", std::nullopt},
      Case{"https://miraq.localhost:8443/index.html", std::nullopt},
      Case{"https://miraq.localhost@example.com/index.html", std::nullopt},
      Case{"http://miraq.localhost/index.html", std::nullopt},
      Case{"https://example.com/https://miraq.localhost/", std::nullopt},
      Case{"blob:https://miraq.localhost/5d1c", std::nullopt},
      Case{"", std::nullopt},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(win::asset_path_of(c.uri), c.path) << c.uri;
    EXPECT_EQ(win::is_app_uri(c.uri), c.path.has_value()) << c.uri;
  }
}

// The page the app opens first has to pass the same check as any other address, or it would not be
// served.
TEST(AppOrigin, TheEntryPageIsOurs) {
  EXPECT_TRUE(win::is_app_uri(win::entry_url));
  EXPECT_EQ(win::asset_path_of(win::entry_url), "/index.html");
}

// Lines are joined by CRLF with none after the last. An empty policy leaves the
// Content-Security-Policy line out altogether, while nosniff is there in both cases.
TEST(AppOrigin, AnswersCarryTheirTypeAndThePolicyWhereThereIsOne) {
  assets::AssetResponse page{200, "text/html; charset=utf-8", "<p>", "default-src 'self';"};
  EXPECT_EQ(win::asset_response_headers(page),
            "Content-Type: text/html; charset=utf-8\r\nX-Content-Type-Options: nosniff\r\n"
            "Content-Security-Policy: default-src 'self';");
  assets::AssetResponse script{200, "text/javascript", "1", ""};
  EXPECT_EQ(win::asset_response_headers(script),
            "Content-Type: text/javascript\r\nX-Content-Type-Options: nosniff");
  EXPECT_EQ(win::reason_phrase(200), "OK");
  EXPECT_EQ(win::reason_phrase(404), "Not Found");
}

}  // namespace
}  // namespace miraq
