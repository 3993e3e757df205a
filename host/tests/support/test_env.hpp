#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "bridge/dispatch.hpp"

namespace miraq::test {

// A fresh per-user data folder for one test (XDG_DATA_HOME, or the roaming known folder on
// Windows), removed afterwards; the previous setting comes back.
class DataHome {
 public:
  DataHome();
  ~DataHome();
  DataHome(const DataHome&) = delete;
  DataHome& operator=(const DataHome&) = delete;

  [[nodiscard]] const std::filesystem::path& base() const { return base_; }
  // The app data dir the commands use.
  [[nodiscard]] std::filesystem::path app_dir() const { return base_ / "com.miraq.quran"; }

 private:
  std::filesystem::path base_;
  std::optional<std::filesystem::path> previous_;
};

// Runs one command through the dispatcher and waits for its reply (downloads included).
bridge::Reply call(bridge::Dispatcher& dispatcher, std::string_view name, const Json& args = {});

// The error text of a reply, or "<not an error>" so a mismatch reads well in the failure.
std::string error_of(const bridge::Reply& reply);
// The JSON of a reply, or a string naming what came instead.
Json json_of(const bridge::Reply& reply);

void write_text(const std::filesystem::path& path, std::string_view text);
std::string read_text(const std::filesystem::path& path);

// An Arabic chapter name from the quran-json package, or a non-ASCII stand-in when the package is
// not installed.
std::string arabic_chapter_name(int chapter_id);

// The system's words for the failures the tests provoke, as the error texts carry them.
struct SystemTexts {
  std::string is_a_directory;      // a folder opened as a file
  std::string not_a_directory;     // a file where a folder is needed
  std::string rename_onto_folder;  // a file moved over a folder that holds files
  std::string no_such_file;        // a file that is not there
};
const SystemTexts& system_texts();

// Whether folder permissions stop this process (not for root, not on Windows).
bool permissions_are_enforced();

// Unsets the proxy variables, so the loopback test servers are reached directly whatever the
// machine's proxy settings.
void clear_proxy_environment();

}  // namespace miraq::test
