#pragma once

#include <windows.h>

#include <cstdint>
#include <string>

#include "app/context.hpp"
#include "core/result.hpp"
#include "platform/win/com_ptr.hpp"
#include "platform/win/webview2_api.hpp"
#include "shell/main_window.hpp"
#include "shell/page_recovery.hpp"

namespace miraq::win {

// The view and what its handlers need; lives on the stack of run_main_window for the whole loop.
struct HostState {
  const app::AppContext* context = nullptr;
  const shell::CommandHandler* handler = nullptr;
  std::string key;
  HWND window = nullptr;
  ComPtr<webview2::ICoreWebView2Environment> environment;
  ComPtr<webview2::ICoreWebView2Controller> controller;
  ComPtr<webview2::ICoreWebView2> view;
  shell::PageRecovery page_recovery;  // when the page was last loaded again after its crash
  // Which page the bridge answers: a crash ends one, and a reply owed to it (a download still
  // running) must not reach the next page, whose request ids start again.
  std::uint64_t page = 0;
};

// Sets the view up for the app: its settings, the bridge script, the asset origin, the bridge's
// messages, downloads, permissions, navigation rules and its process watch; then opens the entry
// page.
Status host_app_page(HostState& state);

// After the event loop: replies that still arrive (a download the dispatcher stops on its way
// out) are dropped, never sent to a torn-down view or a state that is gone.
void stop_bridge_replies();

}  // namespace miraq::win
