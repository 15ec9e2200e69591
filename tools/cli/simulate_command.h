#pragma once
// `fruit-trails-cli simulate`: the payout simulator's command line, over the
// library in tools/sim.

#include <span>
#include <string>

namespace ft::cli {

// The usage of simulate and simulate merge and the policies' rules, for the
// program's --help.
std::string SimulateHelp();

// Runs `simulate ARGS...` or `simulate merge ARGS...`; returns the exit
// status (0, 1 when games got stuck, 2 for bad input, 130 when stopped).
int RunSimulate(std::span<const std::string> args);

}  // namespace ft::cli
