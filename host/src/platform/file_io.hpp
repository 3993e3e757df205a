#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <span>

#include "core/byte_buffer.hpp"
#include "core/result.hpp"

namespace miraq::platform {

// File calls that std::filesystem does not cover; one implementation per platform. Every error
// is the system's description alone; callers add their prefix.

// The whole file.
Result<ByteBuffer> read_file(const std::filesystem::path& path);

// Creates or truncates `path`, writes all of `bytes` (interrupted writes are retried) and closes
// it, reporting a failed close too. A symbolic link, a hard-linked file or anything but a plain
// file at `path` is refused untouched, so a planted link cannot redirect the write.
Status write_file(const std::filesystem::path& path, std::span<const std::byte> bytes);

// Moves `from` over `to` in one step, replacing `to` if it exists; on return the move is on disk
// as far as the platform can promise it.
Status replace_file(const std::filesystem::path& from, const std::filesystem::path& to);

// Holds an exclusive advisory lock on a file for as long as it lives. Writers of one target lock
// its temporary sibling, so two writers (threads or processes) never share that file half-written.
class FileLock {
 public:
  FileLock() = default;
  // Adopts the platform's handle (a file descriptor here, a HANDLE on Windows).
  explicit FileLock(std::intptr_t handle) : handle_(handle) {}
  FileLock(FileLock&& other) noexcept : handle_(other.handle_) { other.handle_ = -1; }
  FileLock& operator=(FileLock&& other) noexcept;
  FileLock(const FileLock&) = delete;
  FileLock& operator=(const FileLock&) = delete;
  ~FileLock();

 private:
  std::intptr_t handle_ = -1;
};

// How long lock_file waits for another holder before it gives up with lock_busy_text. Saves run
// on the window's thread, which must not hang on a process that never lets go.
inline constexpr std::chrono::milliseconds lock_wait_limit{3000};
inline constexpr const char* lock_busy_text = "Another process is still writing this file";

// Opens (creating if needed, never truncating, never through a symbolic link) and locks `path`,
// waiting up to lock_wait_limit for another holder. The lock is taken on the file that is at
// `path` once the lock is held, not on one renamed away meanwhile. On a file system without
// locks the file is only held open.
Result<FileLock> lock_file(const std::filesystem::path& path);

}  // namespace miraq::platform
