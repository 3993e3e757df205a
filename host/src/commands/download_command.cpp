/*
 * Downloads one surah's audio and stores it with its texts as an offline bundle. The handler
 * decodes the arguments and resolves the data dir on the calling thread, answering at once if
 * either fails, then posts a job to the context's pool. The job fetches the whole audio into
 * memory before it writes the bundle, so a failed fetch writes nothing.
 */
#include <chrono>
#include <exception>
#include <memory>

#include "commands/commands.hpp"
#include "store/data_dir.hpp"
#include "store/surah_store.hpp"

namespace miraq::commands {

namespace {

// Whole seconds as decimal text, fraction dropped: 1500 ms after the epoch gives "1". A clock set
// before 1970 gives "0", not a negative number.
std::string seconds_since_epoch() {
  const auto since = std::chrono::system_clock::now().time_since_epoch();
  const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(since).count();
  return std::to_string(seconds > 0 ? seconds : 0);
}

bridge::Reply run_download(const bridge::DownloadSurahPayload& p,
                           const std::filesystem::path& data_dir,
                           const net::DownloadSettings& settings, const std::atomic<bool>& stop) {
  auto body = net::fetch_audio(p.audio_url, settings, stop);
  if (!body) {
    // Once stop is set, any fetch failure is reported as the shutdown, even one with another
    // cause.
    if (stop) return Error{"Task join error: the download was stopped because the app is closing"};
    return body.error();
  }
  store::OfflineSurahMeta meta = store::bundle_meta(p.reciter_id, p.chapter_id);
  meta.reciter_name = p.reciter_name;
  meta.surah_name = p.surah_name;
  meta.surah_arabic = p.surah_arabic;
  meta.verses_count = p.verses_count;
  meta.audio_size_bytes = body->size();
  meta.downloaded_at = seconds_since_epoch();
  // Only a view of the bytes: body must stay alive until the write below returns.
  const auto audio = std::as_bytes(std::span(body->data(), body->size()));
  if (auto written =
          store::write_offline_surah(data_dir, {meta, p.verses_json, p.audio_data_json, audio});
      !written) {
    return written.error();
  }
  return store::meta_to_json(meta);
}

}  // namespace

void download_surah_offline(const Json& args, bridge::AsyncContext& context,
                            bridge::Completion done) {
  const bridge::Args decoded("download_surah_offline", args);
  auto payload_args = decoded.object("payload");
  if (!payload_args) return done(payload_args.error());
  auto payload = bridge::decode_payload(*payload_args);
  if (!payload) return done(payload.error());
  auto dir = store::resolve_app_data_dir();
  if (!dir) return done(dir.error());

  // One completion, shared by the run and the cancel path of which exactly one is taken.
  auto reply_to = std::make_shared<bridge::Completion>(std::move(done));
  // The job may run after this call has returned, so it holds its own payload, path and settings.
  context.pool.post({
      .run =
          [reply_to, payload = std::move(*payload), data_dir = std::move(*dir),
           settings = context.settings](const std::atomic<bool>& stop) {
            bridge::Reply reply = Error{};
            try {
              reply = run_download(payload, data_dir, settings, stop);
            } catch (const std::exception& e) {
              // An exception that left the job here would skip the call below, and the page's
              // promise would never settle.
              reply = Error{std::string("Task join error: ") + e.what()};
            }
            (*reply_to)(std::move(reply));
          },
      .cancel =
          [reply_to](std::string_view reason) {
            (*reply_to)(Error{"Task join error: " + std::string(reason)});
          },
  });
}

}  // namespace miraq::commands
