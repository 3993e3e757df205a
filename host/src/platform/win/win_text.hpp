#pragma once

#include <string>
#include <string_view>

namespace miraq::platform {

// UTF-8 and UTF-16 for the wide Windows calls; what cannot be converted becomes U+FFFD.
std::wstring utf8_to_utf16(std::string_view text);
std::string utf16_to_utf8(std::wstring_view text);

// The English system text of a Windows error code (GetLastError, WinHTTP and HRESULT codes).
std::string windows_error_text(unsigned long code);
// windows_error_text(GetLastError()).
std::string last_error_text();

}  // namespace miraq::platform
