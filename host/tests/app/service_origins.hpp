#pragma once

#include "app/csp.hpp"

namespace miraq::app::test {

// The origins of the real content service, as the build hands them to the host.
inline constexpr Origins service_origins{
    .quran_api_base = "https://api.quran.com/api/v4",
    .word_audio_base = "https://verses.quran.com",
    .mushaf_font_base = "https://verses.quran.com",
    .audio_cdn_domain = "quranicaudio.com",
    .content_cdn_domain = "quran.com",
    .web_font_css_host = "fonts.googleapis.com",
    .web_font_file_host = "fonts.gstatic.com",
};

}  // namespace miraq::app::test
