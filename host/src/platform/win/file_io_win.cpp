// Windows file calls, all through UTF-16 paths.
#include <windows.h>

#include <algorithm>
#include <chrono>
#include <cstdint>

#include "platform/file_io.hpp"
#include "platform/win/win_text.hpp"

namespace miraq::platform {

namespace {

Error last_error() { return Error{last_error_text()}; }

// Every handle lets others read, write, rename and delete: a reader must never stop a writer's
// replace, and the lock holder's handle must not stop its own rename into place.
constexpr DWORD share_all = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

// The lock covers one byte far past any data, so the holder's writes through a second handle
// are not refused (Windows byte-range locks are mandatory).
constexpr DWORD lock_offset_high = 0x7FFFFFFF;
constexpr DWORD lock_offset_low = 0xFFFFFFFE;

struct Handle {
  HANDLE h = INVALID_HANDLE_VALUE;
  explicit Handle(HANDLE value) : h(value) {}
  Handle(const Handle&) = delete;
  Handle& operator=(const Handle&) = delete;
  ~Handle() {
    if (h != INVALID_HANDLE_VALUE) CloseHandle(h);
  }
  HANDLE take() {
    HANDLE value = h;
    h = INVALID_HANDLE_VALUE;
    return value;
  }
};

HANDLE open_file(const std::filesystem::path& path, DWORD access, DWORD disposition) {
  return CreateFileW(path.c_str(), access, share_all, nullptr, disposition, FILE_ATTRIBUTE_NORMAL,
                     nullptr);
}

bool same_file(HANDLE held, const std::filesystem::path& path) {
  Handle current(CreateFileW(path.c_str(), 0, share_all, nullptr, OPEN_EXISTING,
                             FILE_FLAG_BACKUP_SEMANTICS, nullptr));
  if (current.h == INVALID_HANDLE_VALUE) return false;
  BY_HANDLE_FILE_INFORMATION a{};
  BY_HANDLE_FILE_INFORMATION b{};
  return GetFileInformationByHandle(held, &a) && GetFileInformationByHandle(current.h, &b) &&
         a.dwVolumeSerialNumber == b.dwVolumeSerialNumber && a.nFileIndexHigh == b.nFileIndexHigh &&
         a.nFileIndexLow == b.nFileIndexLow;
}

}  // namespace

Result<ByteBuffer> read_file(const std::filesystem::path& path) {
  Handle file(open_file(path, GENERIC_READ, OPEN_EXISTING));
  if (file.h == INVALID_HANDLE_VALUE) return last_error();
  LARGE_INTEGER size{};
  if (!GetFileSizeEx(file.h, &size)) return last_error();
  std::size_t capacity = size.QuadPart > 0 ? static_cast<std::size_t>(size.QuadPart) : 0;
  ByteBuffer buffer = ByteBuffer::uninitialized(capacity);
  std::size_t filled = 0;
  while (true) {
    if (filled == capacity) {
      // The file grew meanwhile: read on in bigger steps.
      ByteBuffer bigger = ByteBuffer::uninitialized(capacity * 2 + 4096);
      std::copy_n(buffer.data(), filled, bigger.data());
      capacity = bigger.size();
      buffer = std::move(bigger);
    }
    const DWORD want = static_cast<DWORD>(std::min<std::size_t>(capacity - filled, 1U << 30U));
    DWORD got = 0;
    if (!ReadFile(file.h, buffer.data() + filled, want, &got, nullptr)) return last_error();
    if (got == 0) break;
    filled += got;
  }
  buffer.truncate(filled);
  return buffer;
}

Status write_file(const std::filesystem::path& path, std::span<const std::byte> bytes) {
  Handle file(open_file(path, GENERIC_WRITE, CREATE_ALWAYS));
  if (file.h == INVALID_HANDLE_VALUE) return last_error();
  std::size_t written = 0;
  while (written < bytes.size()) {
    const DWORD want = static_cast<DWORD>(std::min<std::size_t>(bytes.size() - written, 1U << 30U));
    DWORD done = 0;
    if (!WriteFile(file.h, bytes.data() + written, want, &done, nullptr)) return last_error();
    written += done;
  }
  if (!CloseHandle(file.take())) return last_error();
  return ok_status();
}

Status replace_file(const std::filesystem::path& from, const std::filesystem::path& to) {
  // Windows refuses to replace a file while any handle to it is open, even a sharing one: a
  // reader, or a writer that waited for the lock on the file renamed into place. Those handles
  // close within moments, so a refused replace is tried again for a while; a folder in the way
  // fails at once.
  constexpr int tries = 200;
  for (int attempt = 1;; ++attempt) {
    if (MoveFileExW(from.c_str(), to.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
      return ok_status();
    }
    const DWORD error = GetLastError();
    const DWORD target = GetFileAttributesW(to.c_str());
    const bool folder = target != INVALID_FILE_ATTRIBUTES && (target & FILE_ATTRIBUTE_DIRECTORY);
    if ((error != ERROR_ACCESS_DENIED && error != ERROR_SHARING_VIOLATION) || folder ||
        attempt == tries) {
      return Error{windows_error_text(error)};
    }
    Sleep(attempt < 20 ? 1 : 10);
  }
}

FileLock& FileLock::operator=(FileLock&& other) noexcept {
  if (this != &other) {
    if (handle_ != -1) CloseHandle(reinterpret_cast<HANDLE>(handle_));  // NOLINT: our handle
    handle_ = other.handle_;
    other.handle_ = -1;
  }
  return *this;
}

FileLock::~FileLock() {
  // Closing the handle drops the lock.
  if (handle_ != -1) CloseHandle(reinterpret_cast<HANDLE>(handle_));  // NOLINT: our handle
}

Result<FileLock> lock_file(const std::filesystem::path& path) {
  const auto deadline = std::chrono::steady_clock::now() + lock_wait_limit;
  while (true) {
    Handle file(open_file(path, GENERIC_READ | GENERIC_WRITE, OPEN_ALWAYS));
    if (file.h == INVALID_HANDLE_VALUE) return last_error();
    OVERLAPPED at{};
    at.Offset = lock_offset_low;
    at.OffsetHigh = lock_offset_high;
    if (!LockFileEx(file.h, LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, 1, 0, &at)) {
      const DWORD error = GetLastError();
      // A file system without locks must not stop every save; the writers then race as they
      // would with no lock at all.
      if (error == ERROR_NOT_SUPPORTED || error == ERROR_INVALID_FUNCTION) {
        return FileLock(reinterpret_cast<std::intptr_t>(file.take()));  // NOLINT: a HANDLE
      }
      if (error != ERROR_LOCK_VIOLATION) return Error{windows_error_text(error)};
      // Saves run on the window's thread: wait for another holder only so long.
      if (std::chrono::steady_clock::now() >= deadline) return Error{lock_busy_text};
      Sleep(5);
      continue;
    }
    // The previous holder may have renamed this file into place while we waited; then the lock
    // guards nothing and we start over on whatever is at the path now.
    if (same_file(file.h, path)) {
      return FileLock(reinterpret_cast<std::intptr_t>(file.take()));  // NOLINT: a HANDLE
    }
  }
}

}  // namespace miraq::platform
