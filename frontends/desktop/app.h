#pragma once
// The desktop game itself: the window, the fixed-rate loop, input, and the
// picture and benchmark runs without a window.

#include <chrono>
#include <string>

#include "frontends/desktop/options.h"

namespace ft::desktop {

// Runs the game as the options ask and returns the process's exit status.
// started is when the process began, for the time to the first frame.
int RunDesktopGame(const Options& options, std::chrono::steady_clock::time_point started);

// Where the records, the saved game and the usage log live: --data-dir, or
// the user's own data directory for the game (empty when there is none).
std::string DataDirectory(const Options& options);

}  // namespace ft::desktop
