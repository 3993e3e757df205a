#pragma once

#include <string_view>

namespace miraq::app {

// The one main window, created when the event loop starts.
struct WindowConfig {
  std::string_view label;
  std::string_view title;
  double width;  // inner size at creation, logical pixels
  double height;
  double min_width;  // no maximum
  double min_height;
  bool resizable;
  bool decorated;
  bool zoom_by_keys_and_wheel;
  bool developer_tools;
};

inline constexpr WindowConfig main_window_config{
    .label = "main",
    .title = "Miraq \u2014 Quran, Audio & Adhkar",
    .width = 1280,
    .height = 840,
    .min_width = 380,
    .min_height = 600,
    .resizable = true,
    .decorated = true,
    .zoom_by_keys_and_wheel = false,
    .developer_tools = false,
};

}  // namespace miraq::app
