#pragma once

#include <libsoup/soup.h>

#include <memory>
#include <string>
#include <thread>

#include "core/result.hpp"
#include "platform/gtk/gobject_ptr.hpp"

namespace miraq::gtk {

// The run's saved-chapter listener: HTTP on 127.0.0.1 at a port the system picks, serving saved
// recitations read-only, in ranges, and saved chapters' bundle answers, to requests that carry
// the run's media token. The engine's media element plays only http(s), blob and file sources,
// not the app's own schemes, and reads a custom scheme's body in small pieces through the
// window's loop. It runs on a thread of its own, so a busy window never holds up the sound.
class SavedAudioServer {
 public:
  SavedAudioServer() = default;
  SavedAudioServer(const SavedAudioServer&) = delete;
  SavedAudioServer& operator=(const SavedAudioServer&) = delete;
  SavedAudioServer(SavedAudioServer&&) = delete;
  SavedAudioServer& operator=(SavedAudioServer&&) = delete;
  ~SavedAudioServer();

  std::string token;
  std::string origin;      // "http://127.0.0.1:<port>"
  std::string base;        // origin + "/saved-audio/<token>/"
  std::string surah_base;  // origin + "/saved-surah/<token>/"

 private:
  friend Result<std::unique_ptr<SavedAudioServer>> start_saved_audio_server();
  GMainContext* context_ = nullptr;
  GMainLoop* loop_ = nullptr;
  GObjectPtr<SoupServer> server_;
  std::thread thread_;
};

// Starts listening; fails when no loopback port can be had.
Result<std::unique_ptr<SavedAudioServer>> start_saved_audio_server();

}  // namespace miraq::gtk
