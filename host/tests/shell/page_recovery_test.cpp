/*
 * Checks when a page whose process ended may be loaded again, and the warning text for both
 * outcomes. The time is passed in with each call, so the test covers twenty seconds without
 * waiting.
 */
#include "shell/page_recovery.hpp"

#include <gtest/gtest.h>

#include <chrono>

namespace miraq::shell {
namespace {

using std::chrono::milliseconds;
using std::chrono::seconds;

TEST(PageRecovery, ReloadsAtMostOncePerTenSeconds) {
  const PageRecovery::Clock::time_point start{seconds(1000)};
  struct Step {
    milliseconds after_start;
    bool reload;
  };
  // One object goes through all the steps and remembers the last reload, so their order matters.
  PageRecovery recovery;
  // Only a reload restarts the quiet time: a refused end does not push the next reload back.
  for (const Step& step : {
           // The gap must be longer than ten seconds: 10'000 ms after the reload at 0 is refused,
           // 10'001 passes. The next gap counts from there, so 20'002 passes as another 10'001 ms.
           Step{milliseconds(0), true},
           Step{milliseconds(1), false},
           Step{milliseconds(9'999), false},
           Step{milliseconds(10'000), false},
           Step{milliseconds(10'001), true},
           Step{milliseconds(15'000), false},
           Step{milliseconds(20'002), true},
       }) {
    EXPECT_EQ(recovery.reload_at(start + step.after_start), step.reload)
        << step.after_start.count() << " ms";
  }
}

TEST(PageRecovery, TheWarningSaysWhyAndWhatFollows) {
  EXPECT_EQ(page_ended_warning("crashed", true),
            "the page's process crashed; loading the page again");
  EXPECT_EQ(page_ended_warning("used too much memory", false),
            "the page's process used too much memory; it crashed again at once, so it stays "
            "closed");
}

}  // namespace
}  // namespace miraq::shell
