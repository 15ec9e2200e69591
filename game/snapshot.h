#pragma once
// A saved game: every value of one started game instance between two frames,
// as plain text, so that a game killed in the background resumes exactly where
// it stopped and a bug report can carry the moment it went wrong.
//
// The text is one value a line, NAME VALUE, in a fixed order: the shared
// values, the game, reel and board controllers' fields, every control of the
// layout, the routines that wait, the music that plays and the random
// engine's position; then a checksum of everything before it. A snapshot is
// checked whole and staged before anything of it is applied, so a refused one
// leaves the game as it was.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "platform/controls.h"
#include "platform/platform.h"
#include "game/game_record.h"
#include "shell/game_state.h"

namespace ft {

class Game;

// The format this build writes and reads. Any change to what is written, or
// to its order, is a new version.
inline constexpr int kSnapshotVersion = 3;
// The oldest format this build still reads: the same values without the game's
// record, so a game saved by that build resumes, unrecorded.
inline constexpr int kOldestSnapshotVersion = 2;

// Writes the game's values into out, replacing what it held; with the game's
// record unless withRecord is false (the start state a record itself keeps).
void WriteSnapshot(Game& game, std::string& out, bool withRecord = true);
std::string WriteSnapshot(Game& game);

// A hash of every value a snapshot keeps except the record: the checkpoint of
// a record's presses. Its names are left out, so it is quick to take.
std::uint64_t ReadableValuesHash(Game& game);

// A snapshot read and checked against a game, not yet applied.
class StagedSnapshot {
 public:
  // The machine state the snapshot was taken in.
  GameState gameState() const { return gameState_; }

  using Value = std::variant<int, float, bool, Color, GameState, Label, Image, Panel>;

 private:
  friend bool StageSnapshot(std::string_view, Game&, StagedSnapshot&, std::string&);
  friend void ApplySnapshot(const StagedSnapshot&, Game&);

  std::vector<Value> values_;
  std::array<std::string_view, kWaitingSlots> waitingNames_{};  // empty: a free place
  std::array<float, kWaitingSlots> waitingLeft_{};
  std::array<bool, kMusicNames.size()> music_{};
  RandomPosition random_;
  GameRecorder::Saved record_;
  GameState gameState_ = GameState::StartScreen;
};

// The checksum the last line carries: of every byte before that line.
std::uint64_t SnapshotChecksum(std::string_view covered);

// Reads text into staged, checked against game's layout and routines. On a
// refusal returns false with a one-line reason ("line 12: ...") and staged
// must not be applied.
bool StageSnapshot(std::string_view text, Game& game, StagedSnapshot& staged, std::string& reason);
// Puts a staged snapshot into the game it was staged against (or another
// started game of the same build).
void ApplySnapshot(const StagedSnapshot& staged, Game& game);
// Stages and applies; the game is untouched when it returns false.
bool ReadSnapshot(std::string_view text, Game& game, std::string& reason);

}  // namespace ft
