#include <cerrno>
#include <cstdio>
#include <system_error>

#include "platform/file_io.hpp"

namespace miraq::platform {

Status replace_file(const std::filesystem::path& from, const std::filesystem::path& to) {
  // rename() replaces `to` in one step: a crash leaves either version, never neither.
  if (std::rename(from.c_str(), to.c_str()) != 0) {
    return Error{std::generic_category().message(errno)};
  }
  return ok_status();
}

}  // namespace miraq::platform
