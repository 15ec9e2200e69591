#pragma once
// The desktop game's command line.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace ft::desktop {

struct Options {
  std::string dataDir;  // empty: the user's own data directory
  std::optional<std::uint64_t> seed;
  bool fullscreen = false;
  bool mute = false;
  bool noStats = false;
  // The window's size in pixels (with --screenshot, the picture's); 0: the
  // upright machine's, fitted to the display.
  int width = 0, height = 0;
  std::string screenshot;  // empty: play in a window
  int frames = 1;          // frames run before the screenshot is taken
  std::string script;
  int benchFrames = 0;     // 0: no benchmark
  int games = 0;           // above 0: play that many games without a window
  int exportRecent = 0;    // above 0: write that finished game's record (1: the last) without a window
  std::string exportFile;  // where --export-recent writes it
  int watchRecent = 0;     // above 0: begin by watching that finished game again (1: the last)
  bool howToPlay = false;  // begin with how to play open
  bool help = false;
  bool version = false;
};

struct ParsedOptions {
  std::optional<Options> options;
  std::string error;  // why, naming the argument at fault
};

// args excludes the program name. "--name value" and "--name=value" both
// work (tools/options reads them, as it does for fruit-trails-cli).
ParsedOptions ParseOptions(const std::vector<std::string>& args);

// The --help text.
std::string UsageText();

// The line a refused command line prints: "fruit-trails: REASON (see fruit-trails --help)".
std::string ErrorLine(std::string_view reason);

}  // namespace ft::desktop
