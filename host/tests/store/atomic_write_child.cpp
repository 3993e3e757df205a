// Rewrites one file forever, alternating two contents, for the crash-safety test to kill.
#include <cstdio>
#include <string>

#include "store/atomic_file.hpp"
#include "store/atomic_write_contents.hpp"

int main(int argc, char** argv) {
  if (argc != 2) return 2;
  const std::string a = miraq::test::atomic_content('a');
  const std::string b = miraq::test::atomic_content('b');
  bool announced = false;
  for (unsigned i = 0;; ++i) {
    if (!miraq::store::write_file_atomic(argv[1], i % 2 == 0 ? b : a)) return 1;
    if (!announced) {
      // Tell the parent the loop runs, so its kill lands among writes rather than start-up.
      announced = std::fputc('r', stdout) != EOF && std::fflush(stdout) == 0;
    }
  }
}
