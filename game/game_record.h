#pragma once
// Every game a record: the machine is deterministic, so its state at the
// Start that begins a game and the presses at their frames decide the whole
// game. The recorder writes them down as the game is played, with the bank
// and a hash of the readable values at every press as checkpoints and the
// game's result at its end; a replay plays the record again on another
// machine of the same build and says whether it comes out the same.
// docs/game-records.md describes the text.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "shell/operation.h"

namespace ft {

class Game;

// The format this build writes and reads.
inline constexpr int kRecordVersion = 1;

// The game's version and the hash of the core's sources and tables, made
// when the build was: a record only replays on the build that made it.
std::string_view GameVersion();
std::string_view CoreSourcesHash();

// What a game came to: the frames it lasted from its first Start to game
// over, its final bank and the tally's best win, features and jackpots.
struct RecordResult {
  long long frames = 0;
  int bank = 0;
  int bestWin = 0;
  int featuresWon = 0;
  int jackpotsWon = 0;
  bool operator==(const RecordResult&) const = default;
};

// One line of a record after its start state: a press, between frames, with
// the bank and the readable values' hash just after it; or a new frame step
// from a frame on.
struct RecordEntry {
  enum class Kind : std::uint8_t { Press, Step };
  Kind kind = Kind::Press;
  long long frame = 0;  // frames run since the game began
  Operation op = Operation::SpinReels;
  int bank = 0;
  std::uint32_t hash = 0;
  float seconds = 0;
};

// The 32-bit checkpoint of the game's readable values.
std::uint32_t CheckpointHash(Game& game);

// A record read and checked, not yet played.
struct ParsedRecord {
  int version = 0;
  std::string gameVersion;
  std::string coreHash;
  float step = 0;
  // The start state: the snapshot lines that differ from a fresh machine's,
  // then the waiting routines, the music and the random engine.
  std::string startLines;
  std::vector<RecordEntry> entries;
  // Absent while the game is still being played.
  std::optional<RecordResult> result;

  bool SameBuild() const { return gameVersion == GameVersion() && coreHash == CoreSourcesHash(); }
};

// Reads a record. A finished record (unfinished false) must end in its
// result and checksum; an unfinished one (a game still being played, as a
// saved game keeps it) ends after its last entry. On a refusal returns false
// with a one-line reason ("line 7: ...").
bool ReadRecord(std::string_view text, ParsedRecord& out, std::string& reason, bool unfinished = false);

// The record's start state as a whole snapshot, its changes put into a
// fresh machine's.
std::string StartSnapshot(const ParsedRecord& record);

// The recorder a game instance keeps: it begins at the Start that begins a
// game, adds a line at every press and at every change of frame step, and
// ends at game over with the result. A frame that adds no line allocates
// nothing.
class GameRecorder {
 public:
  enum class Phase : std::uint8_t { Idle, Recording, Finished };

  // Off: no game of this instance is recorded (the simulator's machines,
  // whose games are rebuilt from their seeds instead; a replay).
  bool enabled = true;

  Phase phase() const { return phase_; }
  // The record so far (while recording) or the whole record of the game
  // just finished; empty when idle.
  std::string_view text() const { return text_; }
  // The finished game's record, empty when there is none.
  std::string_view Finished() const { return phase_ == Phase::Finished ? std::string_view(text_) : ""; }
  long long frames() const { return frames_; }
  float step() const { return step_; }

  // What a saved game keeps of the recorder.
  struct Saved {
    Phase phase = Phase::Idle;
    long long frames = 0;
    float step = 0;
    std::string text;
  };
  Saved Save() const { return Saved{phase_, frames_, step_, text_}; }
  void Restore(const Saved& saved);

  // Game calls these around each press and after each frame.
  void BeforePress(Game& game, Operation op);
  void AfterPress(Game& game, Operation op);
  void AfterFrame(Game& game);

 private:
  void Begin(Game& game);
  void AddPress(Game& game, Operation op);
  void KeepRoom();

  Phase phase_ = Phase::Idle;
  long long frames_ = 0;
  float step_ = 0;
  std::string text_;
  // The snapshot taken before a Start that may begin a game.
  std::string startScratch_;
  bool startTaken_ = false;
  // A fresh machine's snapshot, the start state's reference: made once.
  std::string fresh_;
};

// Where a replay first differed from its record.
struct RecordDifference {
  std::size_t press = 0;  // 1 for the first press
  long long frame = 0;
  Operation op = Operation::SpinReels;
  std::string what;  // "bank 150, recorded 170"
};

// Plays a record again on a started game of this build: the start state is
// put in, then before each frame the presses due are made and checked, until
// the game is over or has run as many frames as the record's.
class RecordReplay {
 public:
  // Puts the record's start state into game; false with a reason when the
  // record is of another build or its start state does not read here.
  bool Begin(const ParsedRecord& record, Game& game, std::string& reason);
  // Makes the presses due and runs one frame; false once the replay is over
  // (and then runs nothing).
  bool Step(Game& game);
  // Steps to the end.
  void Finish(Game& game);

  bool over() const { return over_; }
  long long frames() const { return frames_; }
  // The first checkpoint that differed, when one has.
  const std::optional<RecordDifference>& difference() const { return difference_; }
  // What the replay came to, once over.
  RecordResult result(const Game& game) const;
  // Over, and no checkpoint nor the result differs from the record.
  bool Agrees(const Game& game) const;
  // One line: the first difference, or the result that differs.
  std::string Disagreement(const Game& game) const;

 private:
  const ParsedRecord* record_ = nullptr;
  std::size_t next_ = 0;
  std::size_t presses_ = 0;
  long long frames_ = 0;
  float step_ = 0;
  bool over_ = true;
  std::optional<RecordDifference> difference_;
};

// The result as one line: "12345 frames, bank £130, best win £50, 3
// features, 0 jackpots".
std::string DescribeResult(const RecordResult& result);

}  // namespace ft
