// fruit-trails: the desktop game.

#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "frontends/desktop/app.h"
#include "frontends/desktop/headless_games.h"
#include "frontends/desktop/options.h"
#include "tools/options/options.h"

int main(int argc, char** argv) {
  // Taken before the options are parsed, so that time measured from it includes all of main's own
  // work.
  const auto started = std::chrono::steady_clock::now();
  const std::vector<std::string> args(argv + 1, argv + argc);
  const ft::desktop::ParsedOptions parsed = ft::desktop::ParseOptions(args);
  if (!parsed.options) {
    std::fprintf(stderr, "%s\n", ft::desktop::ErrorLine(parsed.error).c_str());
    return ft::options::kExitUsage;
  }
  const ft::desktop::Options& options = *parsed.options;
  // Help and version win over the windowless modes: --games 5 --version plays nothing and goes on
  // to RunDesktopGame, as does a plain start.
  if (options.games > 0 && !options.help && !options.version) return ft::desktop::PlayGamesHeadless(options);
  if (options.exportRecent > 0 && !options.help && !options.version)
    return ft::desktop::ExportRecentRecord(options);
  return ft::desktop::RunDesktopGame(options, started);
}
