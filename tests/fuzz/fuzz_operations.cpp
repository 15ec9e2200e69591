// The game driven through everything the runner reaches: every public
// operation, including those no button calls, and writes of any value to any
// field, between presses and frames. Such games reach states that play never
// does, so only crashes, hangs and sanitizer findings count here.

#include <cstddef>
#include <cstdint>

#include "tests/fuzz/game_driver.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  ft::fuzz::GameDriver driver(ft::fuzz::Reach::Internal, {data, size});
  ft::fuzz::CountCheckedFrames(driver.Run());
  return 0;
}
