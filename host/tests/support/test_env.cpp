/*
 * Lets a test run one bridge command and look at its reply as plain values, with small helpers for
 * text files and a non-ASCII name. A test gives a command to call, which turns the dispatcher's
 * callback into a blocking wait, then hands the reply to error_of or json_of. On the wrong kind of
 * reply those two give a marker text, so the mismatch shows in the test's own comparison.
 */
#include "support/test_env.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <future>
#include <sstream>

#include "platform/file_io.hpp"

namespace miraq::test {

namespace fs = std::filesystem;

bridge::Reply call(bridge::Dispatcher& dispatcher, std::string_view name, const Json& args) {
  // Shared with the callback, so a reply that comes after the wait below has given up still finds
  // a live promise.
  auto promise = std::make_shared<std::promise<bridge::Reply>>();
  auto future = promise->get_future();
  const bool handled = dispatcher.dispatch(
      name, args, [promise](bridge::Reply reply) { promise->set_value(std::move(reply)); });
  if (!handled) return Error{"<unhandled>"};
  if (future.wait_for(std::chrono::seconds(60)) != std::future_status::ready) {
    return Error{"<no reply within 60 s>"};
  }
  return future.get();
}

std::string error_of(const bridge::Reply& reply) {
  if (const auto* error = std::get_if<Error>(&reply)) return error->message;
  return "<not an error>";
}

Json json_of(const bridge::Reply& reply) {
  if (const auto* json = std::get_if<Json>(&reply)) return *json;
  if (const auto* text = std::get_if<bridge::JsonText>(&reply)) {
    auto parsed = parse_json(text->text.text());
    return parsed ? *parsed : Json("<not JSON: " + std::string(text->text.text()) + ">");
  }
  if (const auto* error = std::get_if<Error>(&reply)) return "<error: " + error->message + ">";
  return "<raw bytes>";
}

void write_text(const fs::path& path, std::string_view text) {
  fs::create_directories(path.parent_path());
  std::ofstream out(path, std::ios::binary);
  out.write(text.data(), static_cast<std::streamsize>(text.size()));
}

// Through the app's own read call: on Windows it shares the file so that a writer can still replace
// it meanwhile, as the app's readers do.
std::string read_text(const fs::path& path) {
  auto bytes = platform::read_file(path);
  // A file that cannot be read gives the same empty text as an empty file.
  return bytes ? std::string(bytes->text()) : std::string();
}

std::string arabic_chapter_name(int chapter_id) {
  std::ifstream in(fs::path(MIRAQ_REPO_DIR) / "node_modules/quran-json/dist/chapters/index.json");
  if (in) {
    std::stringstream buffer;
    buffer << in.rdbuf();
    const auto chapters = Json::parse(buffer.str(), nullptr, false);
    if (chapters.is_array()) {
      for (const auto& chapter : chapters) {
        if (chapter.value("id", 0) == chapter_id) return chapter.value("name", "");
      }
    }
  }
  // The literal is split because a hex escape takes in every hex digit after it: without the
  // break, d and e would join \xb6.
  return "\xc3\x9cnic\xc3\xb6"
         "de \xe2\x9c\x93";  // "Ünicöde ✓"
}

}  // namespace miraq::test
