// Writes the seed corpora of the game targets from the scenario scripts:
//   fuzz_make_seeds OUT_DIR SCRIPT...
// puts OUT_DIR/play/NAME and OUT_DIR/operations/NAME for each script.

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>

#include "tests/fuzz/game_driver.h"

// Encodes each script twice, once per reach, so both corpora get a seed from the same scenario.
// The first file that cannot be read or written ends the run with 2, and seeds already written
// stay. A seed is named by its script's stem alone, so scripts given together need distinct stems:
// a/x.txt and b/x.txt would both become play/x.
int main(int argc, char** argv) {
  // The program name counts too, so 3 means OUT_DIR and at least one script.
  if (argc < 3) {
    std::cerr << "usage: fuzz_make_seeds OUT_DIR SCRIPT...\n";
    return 2;
  }
  const std::filesystem::path out = argv[1];
  for (int i = 2; i < argc; ++i) {
    std::ifstream in(argv[i], std::ios::binary);
    if (!in) {
      std::cerr << argv[i] << ": cannot be read\n";
      return 2;
    }
    std::stringstream text;
    text << in.rdbuf();
    const std::string stem = std::filesystem::path(argv[i]).stem().string();
    for (const auto& [folder, reach] :
         {std::pair{"play", ft::fuzz::Reach::Player}, std::pair{"operations", ft::fuzz::Reach::Internal}}) {
      // Succeeds when the folder already exists, so repeating it for each script does no harm.
      std::filesystem::create_directories(out / folder);
      const auto bytes = ft::fuzz::EncodeScript(text.str(), reach);
      std::ofstream file(out / folder / stem, std::ios::binary);
      file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
      if (!file) {
        std::cerr << (out / folder / stem).string() << ": cannot be written\n";
        return 2;
      }
    }
  }
  return 0;
}
