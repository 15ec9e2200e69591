// Saved games as a resumed game reads them: any text, given the checksum it
// would need, is either refused with a one-line reason, leaving the game as
// it was, or taken whole; a game taken from it saves the same text again and
// plays on to its game over without a crash or a sanitizer finding, whatever
// values it holds. A game that plays 2,000,000 frames of presses without
// ending is stuck where no press matters: a finding.
//
// The mutator keeps a snapshot's shape (one NAME VALUE a line): it mostly
// changes one value to another of its kind, or to a value at the edge of a
// range, so that mutated inputs reach past the line structure into the
// checks of each value; the checksum is made for every input. The share of
// inputs taken is printed at the end.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "game/snapshot.h"
#include "players/headless_game.h"
#include "tests/fuzz/game_driver.h"

namespace {

constexpr long long kStuckAfter = 2'000'000;
constexpr int kFramesPerPress = 25;

[[noreturn]] void Fail(const char* what, std::string_view detail, std::string_view text) {
  std::fprintf(stderr, "%s: %.*s\nsnapshot:\n%.*s\n", what, static_cast<int>(detail.size()), detail.data(),
               static_cast<int>(text.size()), text.data());
  std::abort();
}

// The body with the checksum line it needs, so that the reading gets past
// the checksum to everything the body holds.
std::string WithChecksum(std::string_view body) {
  std::string text(body);
  if (text.empty() || text.back() != '\n') text += '\n';
  char line[32];
  std::snprintf(line, sizeof line, "checksum %016llx\n",
                static_cast<unsigned long long>(ft::SnapshotChecksum(text)));
  return text + line;
}

// Presses the machine's buttons in turn between frames, as a player might,
// until the game is over; the frames played, or 0 when it never ended.
std::uint64_t PlayToTheEnd(ft::Game& game) {
  ft::ScreenLayout& l = game.layout;
  const ft::Button* buttons[] = {&l.StartButton, &l.Hold1Button,   &l.Hold2Button,
                                 &l.Hold3Button, &l.CollectButton, &l.HiButton,
                                 &l.LoButton,    &l.StepButton,    &l.BoardCollectButton};
  std::size_t next = 0;
  bool started = game.shared.gameState != ft::GameState::GameOver;
  for (long long frame = 0; frame < kStuckAfter; ++frame) {
    if (frame % kFramesPerPress == 0) game.Press(*buttons[next++ % std::size(buttons)]);
    game.Frame(0.02f);
    const ft::GameState s = game.shared.gameState;
    if (s != ft::GameState::GameOver && s != ft::GameState::StartScreen) started = true;
    if (started && s == ft::GameState::GameOver) return static_cast<std::uint64_t>(frame + 1);
  }
  return 0;
}

// The words a value may be changed to: the edges of the ranges the machine
// keeps, a few values past them, and every state's name.
const std::vector<std::string>& Replacements() {
  static const std::vector<std::string> words = [] {
    std::vector<std::string> w = {
        "0",           "1",         "-1",        "2",         "3",         "5",        "6",  "7",
        "8",           "9",         "12",        "13",        "15",        "16",       "17", "20",
        "21",          "25",        "26",        "27",        "100",       "999",      "-5", "2147483647",
        "-2147483648", "x3f000000", "x7f800000", "x40200000", "xbf800000", "x4b000000"};
    for (int i = 0; i < ft::kGameStateCount; ++i)
      w.emplace_back(ft::StateName(static_cast<ft::GameState>(i)));
    return w;
  }();
  return words;
}

std::size_t Below(unsigned& seed, std::size_t n) {
  seed = seed * 1103515245u + 12345u;
  return n == 0 ? 0 : (seed >> 8) % n;
}

// One value of one line changed: to a word of Replacements, to the same
// word of another line, or a boolean flipped.
bool MutateValue(std::string& text, unsigned& seed) {
  std::vector<std::size_t> starts;
  for (std::size_t i = 0; i < text.size(); i = text.find('\n', i) + 1) {
    starts.push_back(i);
    if (text.find('\n', i) == std::string::npos) break;
  }
  if (starts.size() < 2) return false;
  const std::size_t lineStart = starts[1 + Below(seed, starts.size() - 1)];
  std::size_t lineEnd = text.find('\n', lineStart);
  if (lineEnd == std::string::npos) lineEnd = text.size();
  // The words after the name.
  std::vector<std::pair<std::size_t, std::size_t>> words;
  for (std::size_t i = text.find(' ', lineStart); i != std::string::npos && i < lineEnd;) {
    const std::size_t from = i + 1;
    std::size_t to = text.find(' ', from);
    if (to == std::string::npos || to > lineEnd) to = lineEnd;
    words.emplace_back(from, to - from);
    i = to < lineEnd ? to : std::string::npos;
  }
  if (words.empty()) return false;
  const auto [at, length] = words[Below(seed, words.size())];
  const std::string old = text.substr(at, length);
  // A word of the same kind as the old one (a number for a number, a state
  // for a state), mostly: a value of the wrong kind only tests the parser.
  const bool numeric = !old.empty() && (old[0] == '-' || old[0] == 'x' || (old[0] >= '0' && old[0] <= '9'));
  const std::vector<std::string>& choices = Replacements();
  const std::size_t states = static_cast<std::size_t>(ft::kGameStateCount);
  const std::size_t numbers = choices.size() - states;
  std::string word;
  switch (Below(seed, 8)) {
    case 0:
      word = choices[Below(seed, choices.size())];
      break;
    case 1: {
      // The same place of another line: a value of another field.
      const std::size_t other = starts[1 + Below(seed, starts.size() - 1)];
      const std::size_t blank = text.find(' ', other);
      const std::size_t end = text.find_first_of(" \n", blank + 1);
      if (blank == std::string::npos) return false;
      word = text.substr(blank + 1, (end == std::string::npos ? text.size() : end) - blank - 1);
      break;
    }
    case 2:
    case 3:
      if (old == "0" || old == "1") {
        word = old == "0" ? "1" : "0";
        break;
      }
      [[fallthrough]];
    default:
      word = numeric ? choices[Below(seed, numbers)] : choices[numbers + Below(seed, states)];
      break;
  }
  text.replace(at, length, word);
  return true;
}

}  // namespace

extern "C" std::size_t LLVMFuzzerMutate(std::uint8_t* data, std::size_t size, std::size_t maxSize);

extern "C" std::size_t LLVMFuzzerCustomMutator(std::uint8_t* data, std::size_t size, std::size_t maxSize,
                                               unsigned int seed) {
  // Now and then the bytes themselves, so that the line structure is tried too.
  if (seed % 8 == 0) return LLVMFuzzerMutate(data, size, maxSize);
  std::string text(reinterpret_cast<const char*>(data), size);
  const int changes = Below(seed, 4) == 0 ? 2 : 1;
  bool changed = false;
  for (int i = 0; i < changes; ++i) changed = MutateValue(text, seed) || changed;
  if (!changed || text.size() > maxSize) return LLVMFuzzerMutate(data, size, maxSize);
  std::memcpy(data, text.data(), text.size());
  return text.size();
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text = WithChecksum(std::string_view(reinterpret_cast<const char*>(data), size));
  ft::script::HeadlessGame run;
  const std::string before = ft::WriteSnapshot(run.game);
  std::string reason;
  const bool taken = ft::ReadSnapshot(text, run.game, reason);
  ft::fuzz::CountAccepted("snapshots", taken);
  if (!taken) {
    if (reason.empty() || reason.find('\n') != std::string::npos)
      Fail("a refusal without one line", reason, text);
    if (ft::WriteSnapshot(run.game) != before) Fail("a refused snapshot changed the game", reason, text);
    return 0;
  }
  const std::string saved = ft::WriteSnapshot(run.game);
  ft::script::HeadlessGame again;
  if (!ft::ReadSnapshot(saved, again.game, reason)) Fail("a game's own snapshot was refused", reason, saved);
  if (ft::WriteSnapshot(again.game) != saved) Fail("a snapshot did not save again as itself", "", saved);
  const std::uint64_t frames = PlayToTheEnd(run.game);
  if (frames == 0) Fail("a game that never ends, whatever is pressed", "2000000 frames", text);
  ft::fuzz::CountCheckedFrames(frames);
  return 0;
}
