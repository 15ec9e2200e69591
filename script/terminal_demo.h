#pragma once
// The demo game in a terminal: the demo player plays one whole headless game
// and each change of the message line is printed with its frame number.

#include <cstdint>
#include <cstdio>

namespace ft::script {

// Plays the game of this seed and prints it to out; 0 when it reached game
// over, 1 when the frame bound stopped it first.
int PlayTerminalDemo(std::uint64_t seed, std::FILE* out);

}  // namespace ft::script
