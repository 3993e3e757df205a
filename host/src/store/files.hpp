#pragma once

#include <filesystem>
#include <string>

#include "core/byte_buffer.hpp"
#include "core/json.hpp"
#include "core/result.hpp"

namespace miraq::store {

// Whether the file system can tell anything about `path`; a missing file is the common "no".
bool has_attributes(const std::filesystem::path& path);

// Whether `path` itself is a symbolic link. Saves refuse a bundle or text-pack folder planted as
// one, which would put their files outside the data folder.
bool is_link(const std::filesystem::path& path);

// The whole file, which must be UTF-8; the error is the description alone.
Result<std::string> read_utf8_file(const std::filesystem::path& path);

// The whole file parsed as one JSON value; the reader checks the UTF-8 as it goes. The error is
// the description alone.
Result<Json> read_json_file(const std::filesystem::path& path);

// The whole file as JSON text to answer in place of its parsed value: its own bytes when they are
// plain JSON, else the value parsed and written anew. The error is read_json_file's.
Result<ByteBuffer> read_answerable_json(const std::filesystem::path& path);

}  // namespace miraq::store
