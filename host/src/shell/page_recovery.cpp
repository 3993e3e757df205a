/*
 * Decides whether the page is loaded again after its process ends, and words the warning for
 * either outcome.
 */
#include "shell/page_recovery.hpp"

namespace miraq::shell {

bool PageRecovery::reload_at(Clock::time_point now) {
  // A refusal leaves last_reload_ alone, so the quiet time runs from the last granted reload:
  // after one at 0 s, an end at 10 s is refused and one at 11 s granted.
  if (last_reload_ && now - *last_reload_ <= quiet_time) return false;
  last_reload_ = now;
  return true;
}

std::string page_ended_warning(std::string_view why, bool reload) {
  std::string text = "the page's process ";
  text += why;
  text += reload ? "; loading the page again" : "; it crashed again at once, so it stays closed";
  return text;
}

}  // namespace miraq::shell
