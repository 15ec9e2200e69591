/*
 * Turns the desktop game's arguments into an Options value or a reason for refusing them, and
 * builds the help and error texts. One table of options feeds the argument reader, the usage text
 * and the error line through a shared command description. Parsing first copies each value into
 * its field, then checks which modes may be combined, so the checks see the whole command line
 * whatever order it was typed in. A refusal doesn't stop the pass; it is looked at once, at the
 * end.
 */
#include "frontends/desktop/options.h"

#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "tools/options/options.h"

namespace ft::desktop {

namespace {

// Also the ceiling for --games. It fits an int, so the casts in ParseOptions lose nothing.
constexpr std::uint64_t kMaxFrames = 100'000'000;
// A window's sides, in pixels.
constexpr int kLeastSide = 270, kMostSide = 8192;

// ParseOptions asks for each of these by the same spelling, so an option added here does nothing
// until it is read there too.
constexpr options::Option kOptions[] = {
    {"--data-dir", "DIR",
     "keep the records and usage statistics in DIR (DIR/links.conf,\n"
     "if there, sets the link addresses: storePage = https://...)"},
    {"--seed", "N", "seed the machine's random numbers (a whole number)"},
    {"--fullscreen", "", "start full screen (F11 toggles)"},
    {"--size", "WxH",
     "open the window W x H pixels (with --screenshot, the picture's size); wider than tall\n"
     "shows the machine side by side"},
    {"--mute", "", "start with the sound off (M toggles)"},
    {"--no-stats", "", "record no usage statistics"},
    {"--screenshot", "FILE", "run without a window, save the screen as a PNG and exit"},
    {"--frames", "N", "with --screenshot: frames to run before the picture is taken (default 1)"},
    {"--script", "FILE", "play a scene script first (with --screenshot or in the window)"},
    {"--bench-frames", "N", "time start-up and N frames of play, print the figures and exit"},
    {"--games", "N",
     "play N whole games without a window (the demo player presses),\n"
     "keep their records, print the figures and exit"},
    {"--export-recent", "N",
     "write the record of the N-th last finished game of the recall (1: the last) to --export-file\n"
     "without a window, for fruit-trails-cli replay FILE --check"},
    {"--export-file", "FILE", "where --export-recent writes the record"},
    {"--watch-recent", "N",
     "begin by watching the N-th last finished game of the recall again (1: the last);\n"
     "the game in progress comes back after it"},
    {"--how-to-play", "", "begin with how to play open, over the game"},
    {"--version", "", "print the version and exit"},
};

constexpr options::Command kCommand{"fruit-trails", "", "[options]", "", kOptions, ""};

// "1920x1080": both sides within the window's limits, or nothing.
std::optional<std::pair<int, int>> ReadSize(std::string_view text) {
  // Reads one side, digits only: a sign, a space or an empty side gives nothing.
  const auto side = [](std::string_view digits) -> std::optional<int> {
    // Four digits hold the largest side, 8192, and keep n at 9999 or less, so the sum below cannot
    // overflow.
    if (digits.empty() || digits.size() > 4) return std::nullopt;
    int n = 0;
    for (const char c : digits) {
      if (c < '0' || c > '9') return std::nullopt;
      n = n * 10 + (c - '0');
    }
    if (n < kLeastSide || n > kMostSide) return std::nullopt;
    return n;
  };
  // Splits at the first x. "1920x1080" gives 1920 and 1080; in "800x600x2" the second side is
  // "600x2", which is refused for its length.
  const std::size_t x = text.find('x');
  if (x == std::string_view::npos) return std::nullopt;
  const auto w = side(text.substr(0, x)), h = side(text.substr(x + 1));
  if (!w || !h) return std::nullopt;
  return std::pair{*w, *h};
}

}  // namespace

// The key lists are written by hand, apart from the option table, so a changed key must be changed
// here as well.
std::string UsageText() {
  return options::Usage(kCommand) +
         "keys: Space/Enter start, 1 2 3 hold or nudge, C collect, X board collect,\n"
         "      H hi, L lo, S step, M mute, - and = volume, F11 full screen, Esc close a panel or quit\n"
         "recall (R): Up and Down choose a game, W watch it again, E export its record;\n"
         "      while watching: F faster, Esc stop\n"
         "how to play (I): Right and Left turn its pages\n";
}

std::string ErrorLine(std::string_view reason) { return options::ErrorLine(kCommand, reason); }

ParsedOptions ParseOptions(const std::vector<std::string>& args) {
  options::Arguments a = options::Read(kCommand, args);
  Options o;
  // Help wins over everything after it: no value is read and no combination is checked, and the
  // other fields keep their defaults.
  if (a.help()) {
    o.help = true;
    return ParsedOptions{o, {}};
  }
  if (auto v = a.Value("--data-dir")) o.dataDir = *v;
  // Stays an optional, so a seed of 0 differs from no seed given.
  o.seed = a.WholeNumber("--seed");
  o.fullscreen = a.Given("--fullscreen");
  if (auto v = a.Value("--size")) {
    if (const auto size = ReadSize(*v)) {
      o.width = size->first;
      o.height = size->second;
    } else {
      // Width and height are set together or not at all; here both stay 0.
      a.Refuse("--size needs WIDTHxHEIGHT, each from " + std::to_string(kLeastSide) + " to " +
               std::to_string(kMostSide) + " pixels, got " + options::Quoted(*v));
    }
  }
  o.mute = a.Given("--mute");
  o.noStats = a.Given("--no-stats");
  if (auto v = a.Value("--screenshot")) o.screenshot = *v;
  // Accepts 0, unlike the counts below, where 0 in Options means the mode was not asked for.
  if (auto n = a.WholeNumber("--frames", 0, kMaxFrames)) o.frames = static_cast<int>(*n);
  if (auto v = a.Value("--script")) o.script = *v;
  if (auto n = a.WholeNumber("--bench-frames", 1, kMaxFrames)) o.benchFrames = static_cast<int>(*n);
  if (auto n = a.WholeNumber("--games", 1, kMaxFrames)) o.games = static_cast<int>(*n);
  if (auto n = a.WholeNumber("--export-recent", 1, 10)) o.exportRecent = static_cast<int>(*n);
  if (auto v = a.Value("--export-file")) o.exportFile = *v;
  if (auto n = a.WholeNumber("--watch-recent", 1, 10)) o.watchRecent = static_cast<int>(*n);
  o.howToPlay = a.Given("--how-to-play");
  o.version = a.Given("--version");
  // Asks whether the option was given, since the default of 1 looks the same as a typed 1.
  if (a.Given("--frames") && o.screenshot.empty()) a.Refuse("--frames needs --screenshot");
  if (o.benchFrames > 0 && !o.screenshot.empty()) a.Refuse("--bench-frames cannot be used with --screenshot");
  if (o.benchFrames > 0 && !o.script.empty()) a.Refuse("--bench-frames cannot be used with --script");
  if (o.games > 0 && (!o.screenshot.empty() || !o.script.empty() || o.benchFrames > 0))
    a.Refuse("--games cannot be used with --screenshot, --script or --bench-frames");
  // Refuses either one alone: with only --export-file, exportRecent is 0 and the test is false !=
  // true.
  if ((o.exportRecent > 0) != a.Given("--export-file"))
    a.Refuse("--export-recent N and --export-file FILE go together");
  if (o.exportRecent > 0 && (o.games > 0 || !o.screenshot.empty() || !o.script.empty() || o.benchFrames > 0))
    a.Refuse("--export-recent cannot be used with --games, --screenshot, --script or --bench-frames");
  // The clash with --export-recent is checked only here, not above. --screenshot is left out of
  // the list, so the two may be combined.
  if (o.watchRecent > 0 && (o.games > 0 || o.exportRecent > 0 || o.benchFrames > 0 || !o.script.empty()))
    a.Refuse("--watch-recent cannot be used with --games, --export-recent, --bench-frames or --script");
  // Any refusal leaves the options empty, so a caller never gets a half-filled set.
  if (a.failed()) return ParsedOptions{std::nullopt, a.error()};
  return ParsedOptions{o, {}};
}

}  // namespace ft::desktop
