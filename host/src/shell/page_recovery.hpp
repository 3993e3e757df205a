#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <string_view>

namespace miraq::shell {

// When the page's process ends by itself the window loads the page again, but at most once per
// ten seconds, so a page that crashes at start does not spin.
class PageRecovery {
 public:
  using Clock = std::chrono::steady_clock;
  static constexpr Clock::duration quiet_time = std::chrono::seconds(10);

  // Whether the page is loaded again after an end at `now`; a reload is remembered.
  bool reload_at(Clock::time_point now);

 private:
  std::optional<Clock::time_point> last_reload_;
};

// The warning the window logs: why the page's process ended ("crashed") and what follows.
std::string page_ended_warning(std::string_view why, bool reload);

}  // namespace miraq::shell
