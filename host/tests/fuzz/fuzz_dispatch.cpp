// Command argument decoding and dispatch. The first byte picks a command (or a near miss of a
// name), the rest is the page's argument text. Every command but the download runs for real in a
// private app data dir; after each, nothing may exist beside that dir.
#include <unistd.h>

#include <array>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>

#include "bridge/args.hpp"
#include "bridge/dispatch.hpp"

namespace {

namespace fs = std::filesystem;

constexpr std::array<std::string_view, 14> names{
    "get_data_dir",
    "load_app_json",
    "save_app_json",
    "get_offline_surah",
    "read_offline_audio",
    "list_offline_surahs",
    "delete_offline_surah",
    "download_surah_offline",
    "save_offline_text_chapter",
    "get_offline_text_chapter",
    "list_offline_text_chapters",
    "delete_offline_text_pack",
    "Load_App_Json",
    "load_app_json ",
};

fs::path base;  // XDG_DATA_HOME of this process

miraq::bridge::Dispatcher& dispatcher() {
  static miraq::bridge::Dispatcher instance;
  return instance;
}

void check_nothing_outside() {
  for (const auto& entry : fs::directory_iterator(base)) {
    if (entry.path().filename() != "com.miraq.quran") {
      std::fprintf(stderr, "a command wrote outside the app data dir: %s\n", entry.path().c_str());
      std::abort();
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* /*argc*/, char*** /*argv*/) {
  std::string dir = (fs::temp_directory_path() / "miraq-fuzz-XXXXXX").string();
  if (::mkdtemp(dir.data()) == nullptr) std::abort();
  base = dir;
  ::setenv("XDG_DATA_HOME", dir.c_str(), 1);
  std::atexit([] { fs::remove_all(base); });
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const std::string_view name = names[data[0] % names.size()];
  const std::string_view args(reinterpret_cast<const char*>(data + 1), size - 1);
  if (name == "download_surah_offline") {
    // Decoding only: a fuzzed URL must never be fetched.
    auto parsed = miraq::parse_json(args, miraq::RepeatedMembers::refused);
    if (!parsed) return 0;
    const miraq::bridge::Args decoded(name, *parsed);
    if (auto payload = decoded.object("payload")) (void)miraq::bridge::decode_payload(*payload);
    return 0;
  }
  int replies = 0;
  const bool handled = dispatcher().dispatch(name, args, [&](miraq::bridge::Reply reply) {
    ++replies;
    if (const auto* error = std::get_if<miraq::Error>(&reply); error && error->message.empty()) {
      std::fprintf(stderr, "an error without text\n");
      std::abort();
    }
  });
  // A known name is answered exactly once, at once; a near miss is left to the bridge.
  if (replies != (handled ? 1 : 0)) std::abort();
  check_nothing_outside();
  // Keeps the folder small, so a long run does not slow down or fill the disk.
  static int runs = 0;
  if (++runs % 2000 == 0) fs::remove_all(base / "com.miraq.quran");
  return 0;
}
