#pragma once

#include <webkit2/webkit2.h>

#include <string>
#include <thread>

#include "app/context.hpp"
#include "shell/main_window.hpp"

namespace miraq::gtk {

// What the scheme handlers need; lives on the stack of run_main_window for the whole loop.
struct ShellState {
  const app::AppContext* context = nullptr;
  const shell::CommandHandler* handler = nullptr;
  std::string key;
  WebKitWebView* main_view = nullptr;
  std::thread::id ui_thread;
  std::string content_security_policy;  // the context's, opened to the saved-audio listener
};

// Serves the embedded front end (the app scheme).
void on_asset_request(WebKitURISchemeRequest* request, gpointer state);

// Checks and routes one command (the bridge scheme).
void on_bridge_request(WebKitURISchemeRequest* request, gpointer state);

// Saves files the page downloads (backups) into the user's download folder.
void save_page_downloads(WebKitWebContext* context, ShellState* state);

// After the event loop: replies that still arrive are dropped, never sent to a torn-down engine.
void stop_bridge_replies();

}  // namespace miraq::gtk
