#pragma once
// Drives a headless game from fuzzer bytes: each action is a press of one of
// the layout's buttons or keys, a frame of one of a few lengths, a run of
// frames, or (for the internal reach) a call of any public operation or a
// write of any field. The same bytes always play the same game.

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "players/headless_game.h"
#include "script/name_table.h"

namespace ft::fuzz {

// What the bytes may reach: what a player can press, or every public
// operation and field as well.
enum class Reach { Player, Internal };

// The frame lengths a front end may hand the game, in seconds.
inline constexpr float kFrameLengths[] = {0.0f, 1.0f / 120, 1.0f / 60, 0.02f, 0.1f, 0.5f};

// No input runs more frames than this, so that nothing the bytes ask for can
// keep one input running for long.
inline constexpr std::uint64_t kMaxFramesPerInput = 20000;

// A value for a field of that type (a music source takes a bool: playing).
using FieldValue = std::variant<int, float, bool, Color, GameState, std::string>;

struct Action {
  enum class Kind { Press, CloseKey, Frames, Operation, SetField };
  Kind kind = Kind::Frames;
  std::size_t index = 0;    // button, operation or field
  float seconds = 0;        // Frames: the length of each frame
  std::uint32_t count = 1;  // Frames: how many
  FieldValue value;         // SetField
};

// What the bytes name in one game: its buttons, in layout order, and the
// fields a write may reach.
struct Vocabulary {
  explicit Vocabulary(script::HeadlessGame& run);
  script::NameTable names;
  std::vector<const Button*> buttons;
  std::vector<std::string_view> buttonNames;
  std::vector<std::size_t> settable;  // indexes into names.fields()
};

// The invariants every frame of play keeps, over one game's fields and lamps.
class Invariants {
 public:
  Invariants(Game& game, const script::NameTable& names);
  // The empty string when they hold, otherwise what is wrong.
  std::string Check() const;

 private:
  // The lamps of one owner (the reel controller, the board, or both) and the
  // named colours they may show, copied once: play never changes them.
  struct LampGroup {
    std::vector<const Color*> lamps;
    std::vector<std::string> names;
    std::vector<Color> palette;
  };
  Game& game_;
  std::vector<LampGroup> lampGroups_;
  std::vector<const float*> floats_;
  std::vector<std::string> floatNames_;
};

// The decoded input: the seed of the random source, then the actions.
struct Input {
  std::uint64_t seed = 1;
  std::vector<Action> actions;
};

class GameDriver {
 public:
  explicit GameDriver(Reach reach, std::span<const std::uint8_t> bytes);

  // Runs every action; after each frame of the player reach, checks the
  // game's invariants and aborts with the actions so far as a script when
  // one fails. Returns the number of frames run.
  std::uint64_t Run();

  // The actions as a scenario script, for a regression case.
  std::string Script(std::size_t actionCount) const;
  const Input& input() const { return input_; }

 private:
  void Apply(const Action& action);
  void Frame(float seconds);
  [[noreturn]] void Fail(std::string_view what) const;

  Reach reach_;
  script::HeadlessGame run_;
  Vocabulary words_;
  Invariants invariants_;
  Input input_;
  std::size_t current_ = 0;
  std::uint64_t frames_ = 0;
};

// The frames checked so far by this process, printed when it exits.
void CountCheckedFrames(std::uint64_t frames);

// Counts an input a reader was given and whether it took it; the share
// taken is printed as the target ends ("snapshots accepted: A of N (P%)",
// `what` naming the inputs), so that a run shows how far its inputs reach
// past the reader's first refusals.
void CountAccepted(const char* what, bool taken);

// Encodes a scenario script as driver input, so that the scenario scripts
// seed the game targets: its seed, presses (an operation as the first button
// bound to it), frames, and for the internal reach its other operations and
// its writes. An until or play becomes a run of frames, and queued draws are
// dropped, so the game it plays is only like the script's.
std::vector<std::uint8_t> EncodeScript(std::string_view script, Reach reach);

}  // namespace ft::fuzz
