/*
 * Checks how a suggested file name becomes a path inside the download folder. Whether a name is
 * taken is asked through a callback backed by a set, so the test picks the taken names and needs
 * no real folder.
 */
#include "shell/download_destination.hpp"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace miraq::shell {
namespace {

TEST(DownloadDestination, KeepsAPlainNameInsideTheFolderAndNumbersTakenOnes) {
  const std::filesystem::path folder = "/home/reader/Downloads";
  std::set<std::string> taken;
  // Holds `taken` by reference, so assigning a new set below changes what the same callback
  // answers.
  const auto exists = [&](const std::filesystem::path& p) { return taken.contains(p.string()); };

  struct Case {
    std::string suggested;
    std::string expected;
  };
  for (const Case& c : {
           Case{"miraq-backup-2026-12-20.json", "miraq-backup-2026-12-20.json"},
           Case{"../../.bashrc", ".bashrc"},
           Case{"/etc/passwd", "passwd"},
           Case{"a\\b\\c.json", "c.json"},
           Case{"..", "download"},
           Case{"", "download"},
       }) {
    EXPECT_EQ(download_destination(folder, c.suggested, exists), folder / c.expected)
        << c.suggested;
  }

  // With "b.json" and "b (2).json" taken, the count goes on to 3 and stands before the extension.
  taken = {"/home/reader/Downloads/b.json", "/home/reader/Downloads/b (2).json"};
  EXPECT_EQ(download_destination(folder, "b.json", exists), folder / "b (3).json");
  taken = {"/home/reader/Downloads/notes"};
  EXPECT_EQ(download_destination(folder, "notes", exists), folder / "notes (2)");
}

}  // namespace
}  // namespace miraq::shell
