/*
 * Builds errors by joining prefix and description with nothing between them, so the prefix must
 * end with its own separator.
 */
#include "core/result.hpp"

#include "platform/error_text.hpp"

namespace miraq {

Error fail(std::string_view prefix, const std::error_code& ec) {
  return fail(prefix, platform::error_text(ec));
}

Error fail(std::string_view prefix, std::string_view description) {
  std::string text;
  text.reserve(prefix.size() + description.size());
  text.append(prefix);
  text.append(description);
  return Error{std::move(text)};
}

}  // namespace miraq
