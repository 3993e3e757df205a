#include "platform/win/page_process.hpp"

#include <cstdio>
#include <string>

#include "platform/win/app_origin.hpp"
#include "platform/win/com_handler.hpp"
#include "platform/win/win_text.hpp"
#include "shell/page_recovery.hpp"

namespace miraq::win {

namespace {

namespace wv = webview2;

// Why a process ended, for the log; a runtime older than the reasons only says that it did.
std::string why_it_ended(wv::ICoreWebView2ProcessFailedEventArgs* args) {
  ComPtr<wv::ICoreWebView2ProcessFailedEventArgs2> detailed;
  wv::ProcessFailedReason reason{};
  // NOLINTNEXTLINE(cppcoreguidelines-pro-type-reinterpret-cast): QueryInterface's out-parameter
  if (FAILED(args->QueryInterface(wv::iid_process_failed_args_2,
                                  reinterpret_cast<void**>(detailed.put()))) ||
      !detailed || FAILED(detailed->get_Reason(&reason))) {
    return "ended";
  }
  std::string why;
  switch (reason) {
    case wv::process_crashed:
      why = "crashed";
      break;
    case wv::process_out_of_memory:
      why = "used too much memory";
      break;
    case wv::process_terminated:
      why = "was ended by another program";
      break;
    case wv::process_launch_failed:
      why = "could not start";
      break;
    default:
      why = "ended unexpectedly";
      break;
  }
  int exit_code = 0;
  if (SUCCEEDED(detailed->get_ExitCode(&exit_code))) {
    why += " (exit code " + std::to_string(exit_code) + ")";
  }
  return why;
}

void warn(const std::string& text) { std::fprintf(stderr, "Miraq: warning: %s\n", text.c_str()); }

HRESULT on_process_failed(HostState& state, wv::ICoreWebView2ProcessFailedEventArgs* args) {
  wv::ProcessFailedKind kind{};
  if (FAILED(args->get_ProcessFailedKind(&kind))) return S_OK;
  if (kind == wv::browser_process_exited) {
    warn("the web engine's browser process " + why_it_ended(args) +
         "; the window stays empty until Miraq is started again");
    return S_OK;
  }
  // A frame's, the GPU's or a helper's process comes back by itself, and a page that is not
  // responding may still finish what it is doing: only the page's own process ending counts.
  if (kind != wv::render_process_exited || !state.view) return S_OK;
  ++state.page;  // the page is gone, reloaded or not
  const bool reload = state.page_recovery.reload_at(shell::PageRecovery::Clock::now());
  warn(shell::page_ended_warning(why_it_ended(args), reload));
  if (!reload) return S_OK;
  const std::wstring entry = platform::utf8_to_utf16(entry_url);
  state.view->Navigate(entry.c_str());
  return S_OK;
}

}  // namespace

Status watch_page_process(HostState& state) {
  HostState* target = &state;
  auto failures = make_handler<wv::ICoreWebView2ProcessFailedEventHandler>(
      [target](wv::ICoreWebView2* /*sender*/, wv::ICoreWebView2ProcessFailedEventArgs* args) {
        return on_process_failed(*target, args);
      });
  wv::EventToken token{};
  if (FAILED(state.view->add_ProcessFailed(failures.get(), &token))) {
    return Error{"the view's process events cannot be watched"};
  }
  return ok_status();
}

}  // namespace miraq::win
