#pragma once
// The desktop game itself: the window, the fixed-rate loop, input, and the
// picture and benchmark runs without a window.

#include <chrono>

#include "frontends/desktop/options.h"

namespace ft::desktop {

// Runs the game as the options ask and returns the process's exit status.
// started is when the process began, for the time to the first frame.
int RunDesktopGame(const Options& options, std::chrono::steady_clock::time_point started);

}  // namespace ft::desktop
