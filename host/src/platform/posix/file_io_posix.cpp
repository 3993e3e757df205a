#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <optional>
#include <system_error>
#include <thread>

#include "platform/file_io.hpp"

namespace miraq::platform {

namespace {

Error last_error() { return Error{std::generic_category().message(errno)}; }

// A file planted as a hard link to one elsewhere would have that file truncated and written, as
// a symbolic link would without O_NOFOLLOW; only a plain file of its own is written.
std::optional<Error> not_own_regular_file(int fd) {
  struct stat info {};
  if (::fstat(fd, &info) != 0) return last_error();
  if (S_ISDIR(info.st_mode)) return Error{std::generic_category().message(EISDIR)};
  if (!S_ISREG(info.st_mode)) return Error{"Not a regular file"};
  if (info.st_nlink > 1) return Error{"The file has other hard links"};
  return std::nullopt;
}

// Closes on every path out; the write path closes explicitly to see the result.
struct Fd {
  int fd = -1;
  explicit Fd(int value) : fd(value) {}
  Fd(const Fd&) = delete;
  Fd& operator=(const Fd&) = delete;
  ~Fd() {
    if (fd >= 0) ::close(fd);
  }
  int take() {
    const int value = fd;
    fd = -1;
    return value;
  }
};

}  // namespace

Result<ByteBuffer> read_file(const std::filesystem::path& path) {
  Fd file(::open(path.c_str(), O_RDONLY | O_CLOEXEC));  // NOLINT(cppcoreguidelines-pro-type-vararg)
  if (file.fd < 0) return last_error();
  struct stat info {};
  if (::fstat(file.fd, &info) != 0) return last_error();
  // A folder opens fine; reading it must still fail as a read.
  if (S_ISDIR(info.st_mode)) return Error{std::generic_category().message(EISDIR)};
  std::size_t capacity = info.st_size > 0 ? static_cast<std::size_t>(info.st_size) : 0;
  ByteBuffer buffer = ByteBuffer::uninitialized(capacity);
  std::size_t filled = 0;
  while (true) {
    if (filled == capacity) {
      // The file grew or reports no size (procfs and the like): probe for more.
      char probe = 0;
      const ssize_t n = ::read(file.fd, &probe, 1);
      if (n < 0 && errno == EINTR) continue;
      if (n < 0) return last_error();
      if (n == 0) break;
      ByteBuffer bigger = ByteBuffer::uninitialized(capacity * 2 + 4096);
      std::copy_n(buffer.data(), filled, bigger.data());
      bigger.data()[filled++] = static_cast<std::byte>(probe);
      capacity = bigger.size();
      buffer = std::move(bigger);
      continue;
    }
    const ssize_t n = ::read(file.fd, buffer.data() + filled, capacity - filled);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return last_error();
    if (n == 0) break;
    filled += static_cast<std::size_t>(n);
  }
  buffer.truncate(filled);
  return buffer;
}

Status write_file(const std::filesystem::path& path, std::span<const std::byte> bytes) {
  // Truncated only once known to be a plain file of its own, never through a link.
  // NOLINTNEXTLINE(cppcoreguidelines-pro-type-vararg)
  Fd file(::open(path.c_str(), O_WRONLY | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0666));
  if (file.fd < 0) return last_error();
  if (auto refused = not_own_regular_file(file.fd)) return *refused;
  if (::ftruncate(file.fd, 0) != 0) return last_error();
  std::size_t written = 0;
  while (written < bytes.size()) {
    const ssize_t n = ::write(file.fd, bytes.data() + written, bytes.size() - written);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return last_error();
    written += static_cast<std::size_t>(n);
  }
  if (::close(file.take()) != 0) return last_error();
  return ok_status();
}

FileLock& FileLock::operator=(FileLock&& other) noexcept {
  if (this != &other) {
    if (handle_ >= 0) ::close(static_cast<int>(handle_));
    handle_ = other.handle_;
    other.handle_ = -1;
  }
  return *this;
}

FileLock::~FileLock() {
  if (handle_ >= 0) ::close(static_cast<int>(handle_));  // closing drops the lock
}

Result<FileLock> lock_file(const std::filesystem::path& path) {
  using Clock = std::chrono::steady_clock;
  const auto give_up = Clock::now() + lock_wait_limit;
  while (true) {
    // NOLINTNEXTLINE(cppcoreguidelines-pro-type-vararg)
    Fd file(::open(path.c_str(), O_RDONLY | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0666));
    if (file.fd < 0) return last_error();
    // Polled rather than waited on, so a holder that never lets go costs a bounded wait only.
    auto pause = std::chrono::milliseconds(1);
    int rc = 0;
    while (true) {
      rc = ::flock(file.fd, LOCK_EX | LOCK_NB);
      if (rc == 0 || (errno != EINTR && errno != EWOULDBLOCK)) break;
      if (errno == EINTR) continue;
      if (Clock::now() >= give_up) return Error{lock_busy_text};
      std::this_thread::sleep_for(pause);
      pause = std::min(pause * 2, std::chrono::milliseconds(50));
    }
    // A file system without locks (some network and FUSE mounts) must not stop every save: the
    // writers then race as they would with no lock at all.
    if (rc != 0 && (errno == ENOLCK || errno == EOPNOTSUPP || errno == EINVAL)) {
      return FileLock(file.take());
    }
    if (rc != 0) return last_error();
    // The previous holder may have renamed this file into place while we waited; then the lock
    // guards nothing and we start over on whatever is at the path now.
    struct stat held {};
    struct stat current {};
    if (::fstat(file.fd, &held) != 0) return last_error();
    if (::stat(path.c_str(), &current) == 0 && current.st_dev == held.st_dev &&
        current.st_ino == held.st_ino) {
      return FileLock(file.take());
    }
  }
}

}  // namespace miraq::platform
