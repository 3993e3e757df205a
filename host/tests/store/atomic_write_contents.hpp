#pragma once

#include <string>

namespace miraq::test {

// Two contents of different lengths, so a torn file shows as a wrong size or a mixed byte.
inline std::string atomic_content(char fill) {
  const std::size_t size = fill == 'a' ? 96 * 1024 : 160 * 1024;
  return std::string(1, fill) + std::string(size - 1, fill);
}

}  // namespace miraq::test
