// Converts between the game targets' inputs and scenario scripts:
//   fuzz_inputs seeds OUT_DIR SCRIPT...   writes OUT_DIR/play/NAME and
//                                         OUT_DIR/operations/NAME per script
//   fuzz_inputs script play|operations FILE
//                                         prints an input as a script

#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "tests/fuzz/game_driver.h"

namespace {

bool ReadFile(const char* path, std::string& text) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  std::stringstream s;
  s << in.rdbuf();
  text = s.str();
  return true;
}

int WriteSeeds(const std::filesystem::path& out, int count, char** scripts) {
  for (int i = 0; i < count; ++i) {
    std::string text;
    if (!ReadFile(scripts[i], text)) {
      std::cerr << scripts[i] << ": cannot be read\n";
      return 2;
    }
    const std::string stem = std::filesystem::path(scripts[i]).stem().string();
    for (const auto& [folder, reach] :
         {std::pair{"play", ft::fuzz::Reach::Player}, std::pair{"operations", ft::fuzz::Reach::Internal}}) {
      std::filesystem::create_directories(out / folder);
      const auto bytes = ft::fuzz::EncodeScript(text, reach);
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

int PrintScript(std::string_view target, const char* path) {
  if (target != "play" && target != "operations") {
    std::cerr << "the target is play or operations\n";
    return 2;
  }
  std::string text;
  if (!ReadFile(path, text)) {
    std::cerr << path << ": cannot be read\n";
    return 2;
  }
  const std::vector<std::uint8_t> bytes(text.begin(), text.end());
  const ft::fuzz::GameDriver driver(target == "play" ? ft::fuzz::Reach::Player : ft::fuzz::Reach::Internal,
                                    bytes);
  std::cout << driver.Script(driver.input().actions.size());
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  const std::string_view mode = argc > 1 ? argv[1] : "";
  if (mode == "seeds" && argc >= 4) return WriteSeeds(argv[2], argc - 3, argv + 3);
  if (mode == "script" && argc == 4) return PrintScript(argv[2], argv[3]);
  std::cerr << "usage: fuzz_inputs seeds OUT_DIR SCRIPT...\n"
               "       fuzz_inputs script play|operations FILE\n";
  return 2;
}
