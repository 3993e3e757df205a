// The per-test data home and environment on POSIX systems: XDG_DATA_HOME points at a fresh folder.
#include <unistd.h>

#include <cstdlib>
#include <stdexcept>

#include "support/test_env.hpp"

namespace miraq::test {

namespace fs = std::filesystem;

DataHome::DataHome() {
  std::string pattern = (fs::temp_directory_path() / "miraq-test-XXXXXX").string();
  // mkdtemp makes the folder and writes its real name over the six X's, so pattern must be a
  // writable buffer and is only a usable path after this call.
  if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
  base_ = pattern;
  if (const char* old = std::getenv("XDG_DATA_HOME")) previous_ = fs::path(old);
  ::setenv("XDG_DATA_HOME", base_.c_str(), 1);
}

DataHome::~DataHome() {
  // A variable that was not set before is removed again, since an empty value is not the same as
  // none.
  if (previous_) {
    ::setenv("XDG_DATA_HOME", previous_->c_str(), 1);
  } else {
    ::unsetenv("XDG_DATA_HOME");
  }
  std::error_code ec;
  // Tests may have made folders read-only to provoke failures.
  fs::permissions(base_, fs::perms::owner_all, fs::perm_options::add, ec);
  // The iterator enters a folder only when it is incremented, so each entry gets its rights back
  // before the walk has to list it.
  for (auto it = fs::recursive_directory_iterator(base_, ec); !ec && it != fs::end(it);
       it.increment(ec)) {
    fs::permissions(it->path(), fs::perms::owner_all, fs::perm_options::add, ec);
  }
  fs::remove_all(base_, ec);
}

void clear_proxy_environment() {
  for (const char* name :
       {"http_proxy", "https_proxy", "HTTP_PROXY", "HTTPS_PROXY", "all_proxy", "ALL_PROXY"}) {
    ::unsetenv(name);
  }
}

const SystemTexts& system_texts() {
  static const SystemTexts texts{"Is a directory", "Not a directory", "Is a directory",
                                 "No such file or directory"};
  return texts;
}

bool permissions_are_enforced() { return ::geteuid() != 0; }

}  // namespace miraq::test
