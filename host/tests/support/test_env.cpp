#include "support/test_env.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <future>
#include <sstream>

namespace miraq::test {

namespace fs = std::filesystem;

DataHome::DataHome() {
  std::string pattern = (fs::temp_directory_path() / "miraq-test-XXXXXX").string();
  if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
  base_ = pattern;
  if (const char* old = std::getenv("XDG_DATA_HOME")) previous_ = old;
  ::setenv("XDG_DATA_HOME", base_.c_str(), 1);
}

DataHome::~DataHome() {
  if (previous_) {
    ::setenv("XDG_DATA_HOME", previous_->c_str(), 1);
  } else {
    ::unsetenv("XDG_DATA_HOME");
  }
  std::error_code ec;
  // Tests may have made folders read-only to provoke failures.
  fs::permissions(base_, fs::perms::owner_all, fs::perm_options::add, ec);
  for (auto it = fs::recursive_directory_iterator(base_, ec); !ec && it != fs::end(it);
       it.increment(ec)) {
    fs::permissions(it->path(), fs::perms::owner_all, fs::perm_options::add, ec);
  }
  fs::remove_all(base_, ec);
}

bridge::Reply call(bridge::Dispatcher& dispatcher, std::string_view name, const Json& args) {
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

std::string read_text(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream buffer;
  buffer << in.rdbuf();
  return buffer.str();
}

void clear_proxy_environment() {
  for (const char* name :
       {"http_proxy", "https_proxy", "HTTP_PROXY", "HTTPS_PROXY", "all_proxy", "ALL_PROXY"}) {
    ::unsetenv(name);
  }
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
  return "\xc3\x9cnic\xc3\xb6"
         "de \xe2\x9c\x93";  // "Ünicöde ✓"
}

}  // namespace miraq::test
