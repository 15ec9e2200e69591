#pragma once
// The desktop game itself: the window, the fixed-rate loop, input, and the
// picture and benchmark runs without a window.

#include <chrono>
#include <memory>
#include <string>

#include "frontends/desktop/options.h"

struct SDL_Window;

namespace ft::view {
class ScreenView;
}

namespace ft::desktop {

class DesktopRun;

// Runs the game as the options ask and returns the process's exit status.
// started is when the process began, for the time to the first frame.
int RunDesktopGame(const Options& options, std::chrono::steady_clock::time_point started);

// Where the records, the saved game and the usage log live: --data-dir, or
// the user's own data directory for the game (empty when there is none).
std::string DataDirectory(const Options& options);

// The game in a window of SDL's offscreen video, its events handled in
// batches by the window's own event handling: how a test presses keys and
// resizes the window without a display. SDL ends with it.
class OffscreenDesktop {
 public:
  explicit OffscreenDesktop(const Options& options);
  ~OffscreenDesktop();
  OffscreenDesktop(const OffscreenDesktop&) = delete;
  OffscreenDesktop& operator=(const OffscreenDesktop&) = delete;

  // Starts SDL, the game, the window and the art; false and why when one cannot start.
  bool Open(std::string& error);
  // Handles every event SDL has queued, as the playing window does each frame.
  void HandleQueuedEvents();
  const view::ScreenView& view() const;
  SDL_Window* window() const;

 private:
  Options options_;
  std::unique_ptr<DesktopRun> run_;
};

}  // namespace ft::desktop
