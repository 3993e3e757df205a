// Native command benchmarks: each command against a plain baseline doing the same job's core in
// the same process, printed as ratios. Not a test; run by bench/host_commands.bench.sh.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "bridge/dispatch.hpp"
#include "store/atomic_file.hpp"
#include "store/surah_store.hpp"

namespace {

namespace fs = std::filesystem;
using miraq::Json;
using Clock = std::chrono::steady_clock;

// Medians in milliseconds, both produced by compare over the same number of rounds.
struct Timing {
  double command_ms;
  double baseline_ms;
};

// Rounds alternate between the two so that load from elsewhere on the machine hits both alike;
// each side reports its median.
Timing compare(int rounds, const std::function<void()>& command,
               const std::function<void()>& baseline) {
  // rounds must be at least 1, because the medians are read from these vectors without an
  // emptiness check.
  std::vector<double> c;
  std::vector<double> b;
  const auto time = [](const std::function<void()>& body) {
    const auto start = Clock::now();
    body();
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
  };
  // One untimed call of each comes first, so that one-off costs such as a cold file cache stay out
  // of the samples.
  command();
  baseline();
  for (int i = 0; i < rounds; ++i) {
    b.push_back(time(baseline));
    c.push_back(time(command));
  }
  // The middle element is the median for an odd count: 21 rounds give index 10, with ten samples
  // on either side. One slow outlier therefore doesn't move the result, as it would move a mean.
  std::sort(c.begin(), c.end());
  std::sort(b.begin(), b.end());
  return {c[c.size() / 2], b[b.size() / 2]};
}

// The callback writes into a local by reference, so this suits only commands that answer before
// dispatch returns. A command answering later from a pool thread would write to a variable that is
// gone.
miraq::bridge::Reply run(miraq::bridge::Dispatcher& dispatcher, const char* name,
                         const Json& args) {
  // Starts as an error because dispatch returns false for an unknown name without calling back;
  // the check below then reports that as a failure too.
  miraq::bridge::Reply reply = miraq::Error{"<no reply>"};
  dispatcher.dispatch(name, args, [&](miraq::bridge::Reply r) { reply = std::move(r); });
  if (const auto* error = std::get_if<miraq::Error>(&reply)) {
    std::fprintf(stderr, "%s failed: %s\n", name, error->message.c_str());
    // Ends the whole run, since a command that fails early would otherwise be timed as a very fast
    // one.
    std::exit(1);
  }
  return reply;
}

// The same work without the command layer: open, size, read the whole file, close.
std::size_t plain_read(const fs::path& path) {
  std::FILE* file = std::fopen(path.c_str(), "rb");
  if (file == nullptr) std::exit(1);
  const auto size = static_cast<std::size_t>(fs::file_size(path));
  // The bytes are left uninitialised, so the baseline doesn't pay for zeroing a buffer that fread
  // fills at once.
  auto buffer = std::make_unique_for_overwrite<std::byte[]>(size);
  const std::size_t got = std::fread(buffer.get(), 1, size, file);
  std::fclose(file);
  return got;
}

// The key is not set here: it comes with what bundle_meta returns, and the listing section uses it
// as the folder name.
miraq::store::OfflineSurahMeta meta_for(std::uint32_t reciter, std::uint32_t chapter,
                                        std::uint64_t audio_size) {
  miraq::store::OfflineSurahMeta meta = miraq::store::bundle_meta(reciter, chapter);
  meta.reciter_name = "Bench Reciter";
  meta.surah_name = "Chapter " + std::to_string(chapter);
  meta.surah_arabic = "placeholder";
  meta.verses_count = 286;
  meta.audio_size_bytes = audio_size;
  meta.downloaded_at = "1700000000";
  return meta;
}

// Verse records shaped like the content service's (words, translations), filled with placeholders.
std::string synthetic_verses(std::size_t target_bytes) {
  Json verses = Json::array();
  std::string text;
  for (int v = 1; text.size() < target_bytes; ++v) {
    Json verse = {{"id", v},
                  {"verse_number", v},
                  {"verse_key", "2:" + std::to_string(v)},
                  {"page_number", 2 + v / 10},
                  {"juz_number", 1},
                  {"text_uthmani", "placeholder text"}};
    Json words = Json::array();
    for (int w = 1; w <= 12; ++w) {
      // With 12 words to a verse, v * 100 + w never repeats: verse 3, word 12 gets 312 and verse 4
      // starts at 401.
      words.push_back({{"id", v * 100 + w},
                       {"position", w},
                       {"char_type_name", "word"},
                       {"text_uthmani", "word"},
                       {"page_number", 2},
                       {"line_number", 3},
                       {"translation", {{"text", "meaning"}, {"language_name", "english"}}},
                       {"transliteration", {{"text", "sound"}, {"language_name", "english"}}}});
    }
    verse["words"] = std::move(words);
    verse["translations"] = Json::array(
        {{{"id", v}, {"resource_id", 20}, {"text", "A translation sentence of moderate length."}}});
    verses.push_back(std::move(verse));
    // The size is measured only every 50 verses, because serialising the growing array for each
    // verse would make the cost quadratic. The result can therefore pass the target by up to 50
    // verses; a target of 0 skips the loop and gives "[]".
    if (v % 50 == 0) text = verses.dump();
  }
  return verses.dump();
}

// A target of 0 means none is set.
void report(const char* what, double command_ms, double baseline_ms, double target) {
  // Above 1 the command is slower than its baseline: 13 ms against 10 ms gives 1.30.
  const double ratio = command_ms / baseline_ms;
  std::printf("%-44s %9.2f ms  baseline %9.2f ms  ratio %.2fx", what, command_ms, baseline_ms,
              ratio);
  if (target > 0) {
    std::printf(" (target <= %.1fx)%s", target, ratio <= target ? "" : "  OVER TARGET");
  }
  std::printf("\n");
  // The line bench/run.sh gathers into its closing table (bench/lib/report.mjs).
  char target_text[32] = "";
  // Stays an empty string when no target is set, while "met" below becomes null rather than false,
  // so an unset target doesn't read as a missed one.
  if (target > 0) std::snprintf(target_text, sizeof target_text, "<= %.1fx", target);
  const Json line = {
      {"name", what},
      {"value", command_ms},
      {"unit", "ms"},
      {"baseline", {{"label", "the same work without the command"}, {"value", baseline_ms}}},
      {"ratio", ratio},
      {"target", target_text},
      {"met", target > 0 ? Json(ratio <= target) : Json(nullptr)},
      {"note", target > 0 ? "" : "no target set"}};
  // dump() without an indent puts everything on one line, which keeps each record to a single
  // BENCH line.
  std::printf("BENCH %s\n", line.dump().c_str());
}

}  // namespace

// The three sections share one temporary data folder and one dispatcher. Their order matters: the
// listing section also finds the two bundles written by the sections before it.
int main() {
  // mkdtemp replaces the six X characters in place, so the template has to be a writable string;
  // afterwards it holds the name of the new folder.
  std::string pattern = (fs::temp_directory_path() / "miraq-bench-XXXXXX").string();
  if (::mkdtemp(pattern.data()) == nullptr) return 1;
  const fs::path base = pattern;
  ::setenv("XDG_DATA_HOME", base.c_str(), 1);
  // Bundles are written straight to this folder and read back through the commands, so it must be
  // the one they derive from XDG_DATA_HOME.
  const fs::path data_dir = base / "com.miraq.quran";
  miraq::bridge::Dispatcher dispatcher;

  // read_offline_audio of a 50 MB file against a plain read of the same file.
  {
    const std::size_t size = 50U << 20U;
    std::string audio(size, '\0');
    // Writes the block number, modulo 256, into one byte of every 4096, so the file isn't a single
    // run of zeros.
    for (std::size_t i = 0; i < size; i += 4096) audio[i] = static_cast<char>(i / 4096);
    // Verses and audio data are minimal here, as only the audio file is read back.
    miraq::store::write_offline_surah(
        data_dir, {meta_for(7, 1, size), "[]", "{}", std::as_bytes(std::span(audio.data(), size))});
    const fs::path path = data_dir / "offline" / "7_1" / "audio.mp3";
    const Json args = {{"reciterId", 7}, {"chapterId", 1}};
    const auto t = compare(
        21, [&] { run(dispatcher, "read_offline_audio", args); }, [&] { plain_read(path); });
    report("read_offline_audio, 50 MB", t.command_ms, t.baseline_ms, 1.3);
  }

  // get_offline_surah of a 3 MB verses.json, answer text as the shell sends it, against parsing
  // and re-serialising the same text alone (what answering it once took).
  {
    const std::string verses = synthetic_verses(3U << 20U);
    const std::string audio_data = R"({"audio_url":"a.mp3","timestamps":[]})";
    // The length 3 leaves out the literal's terminating zero and agrees with the size given to
    // meta_for.
    miraq::store::write_offline_surah(
        data_dir, {meta_for(7, 2, 3), verses, audio_data, std::as_bytes(std::span("ID3", 3))});
    const Json args = {{"reciterId", 7}, {"chapterId", 2}};
    // Adding up the result sizes keeps the work observable, so the optimiser can't drop it; a
    // total of zero at the end means nothing was produced and fails the run.
    std::size_t sink = 0;
    const auto t = compare(
        11,
        [&] {
          // std::get throws if the reply holds another alternative, so a change of reply type
          // stops the benchmark instead of skewing it.
          sink += std::get<miraq::bridge::JsonText>(run(dispatcher, "get_offline_surah", args))
                      .text.size();
        },
        [&] { sink += Json::parse(verses).dump().size(); });
    char label[64];
    std::snprintf(label, sizeof label, "get_offline_surah, %.1f MB verses.json",
                  static_cast<double>(verses.size()) / (1U << 20U));
    report(label, t.command_ms, t.baseline_ms, 1.2);
    if (sink == 0) return 1;
  }

  // list_offline_surahs with 500 bundles; baseline: enumerate the folder and read each meta.json.
  {
    for (std::uint32_t i = 0; i < 500; ++i) {
      // Five reciters by a hundred chapters, without repeats: i = 7 gives reciter 102, chapter 2,
      // and i = 499 gives reciter 104, chapter 100. None of them meets reciter 7 above.
      const auto meta = meta_for(100 + i % 5, 1 + i / 5, 1000);
      miraq::store::write_file_atomic(data_dir / "offline" / meta.key / "meta.json",
                                      miraq::store::meta_file_text(meta));
    }
    // Counted from disk rather than taken as 500, so the per-bundle figure also covers the earlier
    // bundles.
    const std::size_t bundles =
        fs::directory_iterator(data_dir / "offline") == fs::directory_iterator()
            ? 0
            : static_cast<std::size_t>(std::distance(fs::directory_iterator(data_dir / "offline"),
                                                     fs::directory_iterator()));
    std::size_t sink = 0;
    const auto t = compare(
        21,
        [&] {
          sink += std::get<Json>(run(dispatcher, "list_offline_surahs", Json::object())).size();
        },
        [&] {
          // Reads the bytes without parsing them, so the ratio includes the command's JSON work.
          // plain_read ends the run if an entry has no meta.json.
          for (const auto& entry : fs::directory_iterator(data_dir / "offline")) {
            sink += plain_read(entry.path() / "meta.json");
          }
        });
    char label[64];
    std::snprintf(label, sizeof label, "list_offline_surahs, %zu bundles", bundles);
    report(label, t.command_ms, t.baseline_ms, 0);
    // Milliseconds times 1000 over the count: 5 ms for 500 bundles would be 10 us each.
    std::printf("%-44s %9.1f us per bundle\n", "",
                t.command_ms * 1000.0 / static_cast<double>(bundles));
    if (sink == 0) return 1;
  }

  // The error_code overload doesn't throw for file system errors, so a failed clean-up doesn't
  // spoil a finished run.
  std::error_code ec;
  fs::remove_all(base, ec);
  return 0;
}
