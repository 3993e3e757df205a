#pragma once

#include <functional>
#include <variant>

#include "core/byte_buffer.hpp"
#include "core/json.hpp"
#include "core/result.hpp"

namespace miraq::bridge {

// Raw bytes for the page (read_offline_audio only); the page receives an ArrayBuffer. The block
// can be adopted without a copy (ByteBuffer::release).
struct RawBytes {
  ByteBuffer bytes;
};

// A JSON value already written as text (get_offline_surah passes stored files through); the page
// parses it as it parses any JSON answer.
struct JsonText {
  ByteBuffer text;
};

// What a command answers: a JSON value, JSON text, raw bytes, or the error text the page's
// promise rejects with, exactly.
using Reply = std::variant<Json, JsonText, RawBytes, Error>;

// Receives the one reply of a handled request. Must not throw.
using Completion = std::function<void(Reply)>;

}  // namespace miraq::bridge
