/*
 * Plays a line-based text script against a running game, driving its frames, random draws and
 * button presses and checking its state. The script's text is cut into numbered lines, and a
 * Reader splits each line into words and runs the matching command on the shared ScriptHost. The
 * first line that does not return kScriptOk ends the script, with a message giving the file and
 * line. A draw that the random source faults during a frame surfaces once the command that ran the
 * frame returns. The play command hands the choices to an AutoPlayer, which acts before each
 * frame.
 */
#include "frontends/desktop/scene_script.h"

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstring>
#include <fstream>
#include <optional>
#include <sstream>
#include <vector>

#ifdef FT_HAVE_RUNNER
#include "tools/cli/demo.h"
#endif

namespace ft::desktop {

namespace {

// The step when a command gives no DT; until and play use no other.
constexpr float kFrameSeconds = 1.0f / 60;
// At 60 frames a second this is about 167 seconds of game time.
constexpr long long kDefaultUntilFrames = 10000;
// Bounds a game that never reaches its target: about nine hours of game time at 60 frames a
// second.
constexpr long long kPlayFrameLimit = 2'000'000;

std::string_view Trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t' || s.front() == '\r')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
  return s;
}

// The words are views into the line, so they are valid only as long as the script's text. Trimming
// before each round leaves a non-blank character at the front, so every word has at least one
// character and the loop always moves on.
std::vector<std::string_view> Words(std::string_view s) {
  std::vector<std::string_view> out;
  s = Trim(s);
  while (!s.empty()) {
    std::size_t end = 0;
    while (end < s.size() && s[end] != ' ' && s[end] != '\t') ++end;
    out.push_back(s.substr(0, end));
    s = Trim(s.substr(end));
  }
  return out;
}

template <typename T>
std::optional<T> Number(std::string_view text) {
  // from_chars skips no blanks, takes no plus sign and reports overflow. Checking that it stopped
  // at the end of the text refuses "12x" instead of reading it as 12.
  T v{};
  auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
  if (text.empty() || ec != std::errc() || ptr != text.data() + text.size()) return std::nullopt;
  return v;
}

// Seconds as a plain decimal ("0.02", "1"), read without the locale.
std::optional<float> Seconds(std::string_view text) {
  const std::size_t dot = text.find('.');
  const auto whole = Number<long long>(text.substr(0, dot));
  if (!whole || *whole < 0 || *whole > 3600) return std::nullopt;
  double value = static_cast<double>(*whole);
  if (dot != std::string_view::npos) {
    const std::string_view fraction = text.substr(dot + 1);
    // Nine digits at most keep the fraction well inside a long long.
    if (fraction.empty() || fraction.size() > 9 || !Number<long long>(fraction)) return std::nullopt;
    // The digits are read as a whole number and scaled by their count, so leading zeros matter:
    // "0.02" gives 2 / 10^2 = 0.02, while "0.2" gives 2 / 10 = 0.2.
    value += static_cast<double>(*Number<long long>(fraction)) /
             std::pow(10.0, static_cast<double>(fraction.size()));
  }
  return static_cast<float>(value);
}

std::string Quote(std::string_view s) {
  std::string q(1, '"');
  q.append(s);
  q.push_back('"');
  return q;
}

// The values a script may wait for or check.
int* SharedInt(SharedState& s, std::string_view name) {
  // Holds addresses inside the state passed in, so it is built anew on each call. gameState is
  // missing here because Value and CheckName treat it by name.
  const std::pair<std::string_view, int*> kNames[] = {
      {"plays", &s.plays},
      {"bank", &s.bank},
      {"trail1", &s.trail1},
      {"trail2", &s.trail2},
      {"trail3", &s.trail3},
      {"trailPosition", &s.trailPosition},
      {"steps", &s.steps},
      {"nudges", &s.nudges},
      {"highScore", &s.highScore},
      {"gamesPlayed", &s.gamesPlayed},
      {"totalJackpots", &s.totalJackpots},
  };
  for (const auto& [n, p] : kNames) {
    if (n == name) return p;
  }
  return nullptr;
}

const Button* ButtonNamed(const Game& game, std::string_view name) {
  const ControlEntry* e = game.layout.Find(name);
  // The kind is checked first because the cast itself checks nothing.
  return e != nullptr && e->kind == ControlKind::Button ? static_cast<const Button*>(e->control) : nullptr;
}

class Reader {
 public:
  Reader(ScriptHost& host, std::string_view fileName) : host_(host), fileName_(fileName) {}

  int Line(int number, std::string_view line) {
    line_ = number;
    const std::vector<std::string_view> w = Words(line);
    // A blank line yields no words, so front() is read only from a real one. A '#' starts a
    // comment only at the beginning of the first word.
    if (w.empty() || w[0].front() == '#') return kScriptOk;
    const std::string_view command = w[0];
    const std::vector<std::string_view> args(w.begin() + 1, w.end());
    int status = kScriptBad;
    if (command == "seed") {
      status = SeedCommand(args);
    } else if (command == "draws") {
      status = Draws(args);
    } else if (command == "frame") {
      status = args.size() <= 1 ? Frames(1, args.empty() ? std::string_view{} : args[0])
                                : Bad("usage: frame [DT]");
    } else if (command == "frames") {
      status = FramesCommand(args);
    } else if (command == "press") {
      status = Press(args);
    } else if (command == "until") {
      status = Until(args);
    } else if (command == "expect") {
      status = Expect(args);
    } else if (command == "play") {
      status = Play(args);
    } else {
      status = Bad("unknown command " + Quote(command) +
                   " (the desktop game reads seed, draws, frame, frames, press, until, expect and play)");
    }
    if (status == kScriptOk && host_.random.has_fault()) {
      const ScriptedRandom::Fault f = host_.random.TakeFault();
      status = Bad("queued draw " + std::to_string(f.value) + " (queued at line " + std::to_string(f.tag) +
                   ") is outside the draw's range " + std::to_string(f.lo) + ".." +
                   std::to_string(f.hi_inclusive));
    }
    return status;
  }

  // Meaningful only after Line has returned something other than kScriptOk.
  const std::string& error() const { return error_; }

 private:
  // kScriptBad is for a script that cannot be carried out as written; kScriptFailed, passed to
  // Fail directly, is for a game that did not do what the script expected.
  int Bad(const std::string& reason) { return Fail(kScriptBad, reason); }
  int Fail(int status, const std::string& reason) {
    error_ = std::string(fileName_) + ":" + std::to_string(line_) + ": " + reason;
    return status;
  }

  void RunFrame(float seconds) { host_.frame(seconds); }

  int SeedCommand(const std::vector<std::string_view>& args) {
    // The unsigned type makes from_chars refuse a minus sign, so "-1" ends in the usage message
    // too.
    const auto seed = args.size() == 1 ? Number<unsigned long long>(args[0]) : std::nullopt;
    if (!seed) return Bad("usage: seed N (a whole number, 0 or more)");
    host_.random.Reseed(*seed);
    return kScriptOk;
  }

  int Draws(const std::vector<std::string_view>& args) {
    if (args.empty()) return Bad("usage: draws V1 V2 ...");
    std::vector<int> values;
    for (std::string_view a : args) {
      const auto v = Number<int>(a);
      if (!v) return Bad(Quote(a) + " is not an integer");
      values.push_back(*v);
    }
    // Queued only after every value has parsed, so a bad word leaves the queue as it was. The line
    // number goes along as the tag that a later fault reports.
    for (int v : values) host_.random.Queue(v, line_);
    return kScriptOk;
  }

  int Frames(long long count, std::string_view dt) {
    float seconds = kFrameSeconds;
    if (!dt.empty()) {
      const auto s = Seconds(dt);
      if (!s) return Bad(Quote(dt) + " is not a number of seconds");
      seconds = *s;
    }
    // Stops at the first fault, so that the game does not play on before Line reports it. A count
    // of 0 runs nothing and succeeds.
    for (long long i = 0; i < count && !host_.random.has_fault(); ++i) RunFrame(seconds);
    return kScriptOk;
  }

  int FramesCommand(const std::vector<std::string_view>& args) {
    if (args.empty() || args.size() > 2) return Bad("usage: frames N [DT]");
    const auto n = Number<long long>(args[0]);
    if (!n || *n < 0) return Bad(Quote(args[0]) + " is not a number of frames");
    return Frames(*n, args.size() == 2 ? args[1] : std::string_view{});
  }

  int Press(const std::vector<std::string_view>& args) {
    if (args.size() != 1) return Bad("usage: press OP");
    // Operations come first; a button is looked up in the layout only when Invoke returns false.
    if (host_.game.Invoke(args[0])) return kScriptOk;
    if (const Button* b = ButtonNamed(host_.game, args[0])) {
      host_.game.Press(*b);
      return kScriptOk;
    }
    return Bad("unknown operation or button " + Quote(args[0]));
  }

  // Reads NAME's value now; the state is compared by name.
  std::optional<std::string> Value(std::string_view name) {
    if (name == "gameState") return std::string(StateName(host_.game.shared.gameState));
    if (const int* v = SharedInt(host_.game.shared, name)) return std::to_string(*v);
    return std::nullopt;
  }

  // Run before any waiting or comparing, so a mistyped name or value is reported at once as a bad
  // script and not as a failed expectation after thousands of frames. It also lets the callers
  // dereference Value without a check.
  int CheckName(std::string_view name, std::string_view value) {
    if (!Value(name)) return Bad("unknown name " + Quote(name));
    if (name == "gameState" && !ParseState(value)) return Bad(Quote(value) + " is not a state name");
    if (name != "gameState" && !Number<int>(value)) return Bad(Quote(value) + " is not an integer");
    return kScriptOk;
  }

  int Until(const std::vector<std::string_view>& args) {
    if (args.size() < 2 || args.size() > 3) return Bad("usage: until NAME VALUE [MAX]");
    if (int s = CheckName(args[0], args[1]); s != kScriptOk) return s;
    long long limit = kDefaultUntilFrames;
    if (args.size() == 3) {
      const auto n = Number<long long>(args[2]);
      if (!n || *n < 0) return Bad(Quote(args[2]) + " is not a number of frames");
      limit = *n;
    }
    // The value is checked before each frame and once more after the last: a value that already
    // holds runs no frame, and a MAX of 0 makes one check and runs none.
    for (long long f = 0;; ++f) {
      const std::string now = *Value(args[0]);
      if (now == args[1]) return kScriptOk;
      if (f == limit) {
        return Fail(kScriptFailed, std::string(args[0]) + ": expected " + std::string(args[1]) + ", got " +
                                       now + " after " + std::to_string(limit) + " frames");
      }
      RunFrame(kFrameSeconds);
    }
  }

  int Expect(const std::vector<std::string_view>& args) {
    if (args.size() != 2) return Bad("usage: expect NAME VALUE");
    if (int s = CheckName(args[0], args[1]); s != kScriptOk) return s;
    const std::string now = *Value(args[0]);
    if (now == args[1]) return kScriptOk;
    return Fail(kScriptFailed, std::string(args[0]) + ": expected " + std::string(args[1]) + ", got " + now);
  }

  int Play(const std::vector<std::string_view>& args) {
    if (args.size() > 1) return Bad("usage: play [STATE]");
    const auto target = args.empty() ? std::optional<GameState>(GameState::GameOver) : ParseState(args[0]);
    if (!target) return Bad(Quote(args[0]) + " is not a state name");
    Game& game = host_.game;
    AutoPlayer player;
    bool spun = false;
    for (long long f = 0; f < kPlayFrameLimit; ++f) {
      const GameState now = game.shared.gameState;
      // Being at the start screen or game over counts as arrival only once the game has left those
      // two states. A "play" begun at game over therefore plays a whole new game, while "play
      // Idle" in a game already idle returns at once.
      if (!In(now, GameState::StartScreen, GameState::GameOver)) spun = true;
      if (now == *target && (spun || !In(now, GameState::StartScreen, GameState::GameOver))) return kScriptOk;
      player.BeforeFrame(game, host_.advert);
      RunFrame(kFrameSeconds);
      // Returns kScriptOk so that Line goes on to take the fault and report it.
      if (host_.random.has_fault()) return kScriptOk;
    }
    return Fail(kScriptFailed, "the game did not reach " + std::string(StateName(*target)) + " in " +
                                   std::to_string(kPlayFrameLimit) + " frames");
  }

  ScriptHost& host_;
  std::string_view fileName_;
  int line_ = 0;
  std::string error_;
};

}  // namespace

// Closes the advert before every frame, then waits until the game has stayed in one state for
// thinkFrames_ calls before acting. With thinkFrames_ at 2, the first two calls in a state do
// nothing and the third makes a choice. The count then starts again, so a state that does not
// change gets another choice three calls later.
void AutoPlayer::BeforeFrame(Game& game, HouseAdvert* advert) {
  if (advert != nullptr) advert->Close();
  const GameState now = game.shared.gameState;
  if (now != watched_) {
    watched_ = now;
    watchedFrames_ = 0;
  }
  if (watchedFrames_++ < thinkFrames_) return;
  watchedFrames_ = 0;
#ifdef FT_HAVE_RUNNER
  const std::string_view choice = cli::DemoChoice(game.shared);
#else
  // Without the demo player: start, and take whatever is offered.
  const std::string_view choice =
      In(now, GameState::StartScreen, GameState::GameOver, GameState::Idle, GameState::IdleHold) ? "SpinReels"
      : In(now, GameState::Trail1, GameState::Trail2, GameState::Trail3) ? "CollectTrail"
                                                                         : "";
#endif
  if (!choice.empty()) game.Invoke(choice);
}

int RunSceneScript(std::string_view fileName, std::string_view text, ScriptHost& host, std::string& error) {
  Reader reader(host, fileName);
  int number = 0;
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    const std::string_view line = text.substr(0, end);
    // A last line without a newline is still run, and a newline at the very end adds no empty
    // line.
    text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
    const int status = reader.Line(++number, line);
    if (status != kScriptOk) {
      error = reader.error();
      return status;
    }
  }
  return kScriptOk;
}

int RunSceneScriptFile(const std::string& path, ScriptHost& host, std::string& error) {
  // Read as bytes; the '\r' of a CRLF line ending is trimmed when the line is split into words.
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    error = path + ": " + std::strerror(errno);
    return kScriptBad;
  }
  std::stringstream text;
  // Inserting an empty file sets the stringstream's failbit, but str() still returns an empty
  // text, which runs as a script with no lines and succeeds.
  text << in.rdbuf();
  // The temporary string lives until the call returns, which covers every view the Reader takes
  // into it.
  return RunSceneScript(path, text.str(), host, error);
}

}  // namespace ft::desktop
