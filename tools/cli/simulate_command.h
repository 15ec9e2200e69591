#pragma once
// `fruit-trails-cli simulate`: the payout simulator's command line, over the
// library in tools/sim.

#include <string>
#include <vector>

namespace ft::cli {

// The usage lines and the policies' rules, for --help.
std::string SimulateHelp();

// Runs `simulate ARGS...` or `simulate merge ARGS...`; returns the exit
// status (0, 1 when games got stuck, 2 for bad input, 130 when stopped).
int RunSimulate(const std::vector<std::string>& args);

}  // namespace ft::cli
