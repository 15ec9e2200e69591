#pragma once
// `fruit-trails-cli replay FILE [--check]`: plays a game record headless and
// prints its result; with --check, says whether it came out as recorded.

#include <span>
#include <string>

namespace ft::cli {

// The usage of replay, for the program's --help.
std::string ReplayHelp();

// 0: played (and, with --check, the same as recorded); 1: with --check, the
// replay differs from the record; 2: the record cannot be read or replayed.
int RunReplay(std::span<const std::string> args);

}  // namespace ft::cli
