#pragma once

#include <cstddef>
#include <memory>
#include <span>
#include <string_view>

namespace miraq {

// An owned block of bytes that is not zero-filled first: whole audio files pass through it, and
// the shell can adopt the block without a copy.
class ByteBuffer {
 public:
  ByteBuffer() = default;
  static ByteBuffer uninitialized(std::size_t size) {
    ByteBuffer buffer;
    buffer.data_ = std::make_unique_for_overwrite<std::byte[]>(size);
    buffer.size_ = size;
    return buffer;
  }

  [[nodiscard]] std::byte* data() { return data_.get(); }
  [[nodiscard]] const std::byte* data() const { return data_.get(); }
  [[nodiscard]] std::size_t size() const { return size_; }
  [[nodiscard]] std::span<const std::byte> bytes() const { return {data_.get(), size_}; }
  [[nodiscard]] std::string_view text() const {
    return {reinterpret_cast<const char*>(data_.get()), size_};  // NOLINT: bytes viewed as chars
  }
  // Keeps only the first `size` bytes (the block itself is not reallocated).
  void truncate(std::size_t size) {
    if (size < size_) size_ = size;
  }
  // Hands the block over; size() tells its length beforehand.
  std::unique_ptr<std::byte[]> release() {
    size_ = 0;
    return std::move(data_);
  }

 private:
  std::unique_ptr<std::byte[]> data_;
  std::size_t size_ = 0;
};

}  // namespace miraq
