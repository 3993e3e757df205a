#include "store/atomic_file.hpp"

#include <system_error>

#include "platform/file_io.hpp"

namespace miraq::store {

namespace fs = std::filesystem;

fs::path temp_path_for(const fs::path& target) {
  // path::replace_extension already treats a leading "." as part of the name (".env" has none).
  fs::path temp = target;
  temp.replace_extension("tmp");
  return temp;
}

Status write_file_atomic(const fs::path& target, std::span<const std::byte> bytes) {
  std::error_code ec;
  if (target.has_parent_path()) {
    fs::create_directories(target.parent_path(), ec);
    if (ec) return fail("Create dir failed: ", ec);
  }
  const fs::path temp = temp_path_for(target);
  // Writers of one target (a second window's process, or two downloads of one bundle) take turns
  // on the shared temporary file; without this one could truncate or rename the other's half
  // written file into place.
  auto lock = platform::lock_file(temp);
  if (!lock) return fail("Write temp file failed: ", lock.error().message);
  if (auto written = platform::write_file(temp, bytes); !written) {
    return fail("Write temp file failed: ", written.error().message);
  }
  // Replaces the target in one step. Deleting the old file first would open a window in which a
  // crash leaves neither version on disk.
  if (auto moved = platform::replace_file(temp, target); !moved) {
    return fail("Rename temp file failed: ", moved.error().message);
  }
  return ok_status();
}

Status write_file_atomic(const fs::path& target, std::string_view text) {
  return write_file_atomic(target, std::as_bytes(std::span(text.data(), text.size())));
}

}  // namespace miraq::store
