// The whole game as a player drives it: presses of the layout's buttons and
// keys, lit or not, and frames of the lengths a front end hands out. After
// every frame the game's invariants must hold.

#include <cstddef>
#include <cstdint>

#include "tests/fuzz/game_driver.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  ft::fuzz::GameDriver driver(ft::fuzz::Reach::Player, {data, size});
  ft::fuzz::CountCheckedFrames(driver.Run());
  return 0;
}
