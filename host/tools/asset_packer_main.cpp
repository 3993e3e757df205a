// miraq_asset_packer <site dir> <output .cpp> <symbol>: packs the built front end into a table.
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>

#include "asset_pack.hpp"

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fputs("usage: miraq_asset_packer <site dir> <output .cpp> <symbol>\n", stderr);
    return 2;
  }
  auto files = miraq::pack::pack_site(argv[1]);
  if (!files) {
    std::fprintf(stderr, "miraq_asset_packer: %s\n", files.error().message.c_str());
    return 1;
  }
  const auto table = miraq::pack::find_slots(*files);
  if (!table) {
    std::fputs("miraq_asset_packer: no collision-free seed found\n", stderr);
    return 1;
  }
  const std::string source = miraq::pack::generate_source(*files, *table, argv[3]);
  {
    // Leave an unchanged table untouched, so the build does not recompile it.
    std::ifstream old(argv[2], std::ios::binary);
    const std::string previous((std::istreambuf_iterator<char>(old)),
                               std::istreambuf_iterator<char>());
    if (old && previous == source) return 0;
  }
  // Write through a sibling so an interrupted build never leaves half a table behind.
  const std::string temp = std::string(argv[2]) + ".part";
  {
    std::ofstream out(temp, std::ios::binary | std::ios::trunc);
    out << source;
    out.close();
    if (!out) {
      std::fprintf(stderr, "miraq_asset_packer: cannot write %s\n", temp.c_str());
      return 1;
    }
  }
  if (std::rename(temp.c_str(), argv[2]) != 0) {
    std::fprintf(stderr, "miraq_asset_packer: cannot rename to %s\n", argv[2]);
    return 1;
  }
  return 0;
}
