/*
 * Provides random bytes and timing-independent comparison through OpenSSL.
 */
#include <openssl/crypto.h>
#include <openssl/rand.h>

#include "platform/secure_random.hpp"

namespace miraq::platform {

Status fill_random(std::span<unsigned char> bytes) {
  if (RAND_bytes(bytes.data(), static_cast<int>(bytes.size())) != 1) {
    return Error{"no random bytes"};
  }
  return ok_status();
}

// CRYPTO_memcmp reads a.size() bytes from both sides, so unequal sizes must be ruled out first.
bool equal_in_constant_time(std::string_view a, std::string_view b) {
  return a.size() == b.size() && CRYPTO_memcmp(a.data(), b.data(), a.size()) == 0;
}

}  // namespace miraq::platform
