#include "frontends/desktop/options.h"

#include <string_view>

#include "shell/text_format.h"

namespace ft::desktop {

namespace {

constexpr int kMaxFrames = 100'000'000;

class ArgumentReader {
 public:
  explicit ArgumentReader(const std::vector<std::string>& args) : args_(args) {}

  bool Next() {
    if (index_ >= args_.size()) return false;
    const std::string& arg = args_[index_++];
    const std::size_t eq = arg.find('=');
    if (arg.rfind("--", 0) == 0 && eq != std::string::npos) {
      name_ = arg.substr(0, eq);
      inlineValue_ = arg.substr(eq + 1);
    } else {
      name_ = arg;
      inlineValue_.reset();
    }
    return true;
  }
  const std::string& name() const { return name_; }
  bool hasInlineValue() const { return inlineValue_.has_value(); }

  // The option's value, from "--name=value" or the next argument.
  std::optional<std::string> Value() {
    if (inlineValue_) return inlineValue_;
    if (index_ >= args_.size()) return std::nullopt;
    return args_[index_++];
  }

 private:
  const std::vector<std::string>& args_;
  std::size_t index_ = 0;
  std::string name_;
  std::optional<std::string> inlineValue_;
};

// Arguments are quoted with their control bytes escaped: an error line
// reaches the terminal as one line of plain text whatever was typed.
std::string Quote(std::string_view s) { return QuoteForLine(s, '\''); }

}  // namespace

const char* UsageText() {
  return "usage: fruit-trails [options]\n"
         "  --data-dir DIR     keep the records and usage statistics in DIR (DIR/links.conf,\n"
         "                     if there, sets the link addresses: storePage = https://...)\n"
         "  --seed N           seed the machine's random numbers (a whole number)\n"
         "  --fullscreen       start full screen (F11 toggles)\n"
         "  --mute             start with the sound off (M toggles)\n"
         "  --no-stats         record no usage statistics\n"
         "  --screenshot FILE  run without a window, save the screen as a PNG and exit\n"
         "    --frames N       frames to run before the picture is taken (default 1)\n"
         "    --script FILE    play a scene script first (also works in the window)\n"
         "  --bench-frames N   time start-up and N frames of play, print the figures and exit\n"
         "  --games N          play N whole games without a window (the demo player presses),\n"
         "                     keep their records, print the figures and exit\n"
         "  --help, --version\n"
         "keys: Space/Enter start, 1 2 3 hold or nudge, C collect, X board collect,\n"
         "      H hi, L lo, S step, M mute, - and = volume, F11 full screen, Esc close a panel or quit\n";
}

ParsedOptions ParseOptions(const std::vector<std::string>& args) {
  Options o;
  bool framesGiven = false;
  ArgumentReader reader(args);
  auto fail = [](std::string reason) { return ParsedOptions{std::nullopt, std::move(reason)}; };
  while (reader.Next()) {
    const std::string name = reader.name();
    const bool takesValue = name == "--data-dir" || name == "--seed" || name == "--screenshot" ||
                            name == "--frames" || name == "--script" || name == "--bench-frames" ||
                            name == "--games";
    if (!takesValue && reader.hasInlineValue()) return fail(name + " takes no value");
    std::string value;
    if (takesValue) {
      std::optional<std::string> v = reader.Value();
      if (!v) return fail(name + " needs a value");
      if (v->empty()) return fail(name + " needs a value, got an empty one");
      value = *v;
    }
    if (name == "--data-dir") {
      o.dataDir = value;
    } else if (name == "--seed") {
      o.seed = WholeNumber<std::uint64_t>(value);
      if (!o.seed) return fail("--seed needs a whole number 0 or more, got " + Quote(value));
    } else if (name == "--screenshot") {
      o.screenshot = value;
    } else if (name == "--frames") {
      const auto n = WholeNumber<int>(value);
      if (!n || *n < 0 || *n > kMaxFrames)
        return fail("--frames needs a number of frames, got " + Quote(value));
      o.frames = *n;
      framesGiven = true;
    } else if (name == "--script") {
      o.script = value;
    } else if (name == "--bench-frames") {
      const auto n = WholeNumber<int>(value);
      if (!n || *n < 1 || *n > kMaxFrames) {
        return fail("--bench-frames needs a number of frames, 1 or more, got " + Quote(value));
      }
      o.benchFrames = *n;
    } else if (name == "--games") {
      const auto n = WholeNumber<int>(value);
      if (!n || *n < 1 || *n > kMaxFrames)
        return fail("--games needs a number of games, 1 or more, got " + Quote(value));
      o.games = *n;
    } else if (name == "--fullscreen") {
      o.fullscreen = true;
    } else if (name == "--mute") {
      o.mute = true;
    } else if (name == "--no-stats") {
      o.noStats = true;
    } else if (name == "--help" || name == "-h") {
      o.help = true;
    } else if (name == "--version") {
      o.version = true;
    } else {
      return fail("unknown argument " + Quote(name) + " (see --help)");
    }
  }
  if (framesGiven && o.screenshot.empty()) return fail("--frames needs --screenshot");
  if (o.benchFrames > 0 && !o.screenshot.empty())
    return fail("--bench-frames cannot be used with --screenshot");
  if (o.benchFrames > 0 && !o.script.empty()) return fail("--bench-frames cannot be used with --script");
  if (o.games > 0 && (!o.screenshot.empty() || !o.script.empty() || o.benchFrames > 0))
    return fail("--games cannot be used with --screenshot, --script or --bench-frames");
  return ParsedOptions{o, {}};
}

}  // namespace ft::desktop
