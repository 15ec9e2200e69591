/*
 * Loads a game record into memory, parses it, plays it to its end on a headless game and prints
 * the result. Each step that fails returns at once with its own message, so nothing is replayed
 * from a record that was refused. The comparison with the recorded outcome comes last and decides
 * the status only when --check is given.
 */
#include "tools/cli/replay_command.h"

#include <fstream>
#include <iostream>
#include <sstream>

#include "game/game_record.h"
#include "players/headless_game.h"
#include "shell/text_format.h"
#include "tools/options/options.h"

namespace ft::cli {

namespace {

constexpr int kExitDiffers = 1;
constexpr int kExitUnreadable = 2;
// A record is a few kilobytes; anything far larger is not one.
constexpr std::streamoff kLargestRecord = 64 << 20;

constexpr options::Option kReplayOptions[] = {
    {"--check", "",
     "exit 0 when the replay comes out as recorded, 1 when not (the first difference\n"
     "named: the press, its frame and the value), 2 when the record cannot be read"},
};

constexpr options::Command kReplay{
    "fruit-trails-cli",
    "replay",
    "FILE [--check]",
    "  plays a game record headless, at the record's own frame step, and prints its result\n"
    "  (docs/game-records.md)\n",
    kReplayOptions,
    "FILE"};

// Prints and returns the status in one call, so a caller can end with it. The message carries the
// file's name as typed, which is why it is escaped: a line break in a name must not split the
// error line.
int Fail(const std::string& message) {
  std::cerr << options::LinePrefix(kReplay) << EscapeForLine(message) << '\n';
  return kExitUnreadable;
}

}  // namespace

std::string ReplayHelp() { return options::Usage(kReplay); }

int RunReplay(std::span<const std::string> args) {
  const options::Arguments a = options::Read(kReplay, args);
  if (a.help()) {
    std::cout << options::Usage(kReplay);
    return 0;
  }
  if (a.failed()) return options::RefuseUsage(kReplay, a.error(), std::cerr);
  if (a.operands().size() != 1) return options::RefuseUsage(kReplay, "needs one record FILE", std::cerr);
  const std::string& file = a.operands()[0];
  const bool check = a.Given("--check");

  std::ifstream in(file, std::ios::binary | std::ios::ate);
  if (!in) return Fail(file + ": cannot be read");
  // The stream was opened at its end, so tellg gives the size before a byte is read. A file of
  // exactly 67,108,864 bytes still passes.
  if (in.tellg() > kLargestRecord) return Fail(file + ": too large for a game record");
  in.seekg(0);
  std::ostringstream text;
  text << in.rdbuf();
  if (!in) return Fail(file + ": cannot be read");

  ParsedRecord record;
  std::string reason;
  if (!ReadRecord(text.str(), record, reason)) return Fail(file + ": " + reason);
  script::HeadlessGame headless;
  Game& game = headless.game;
  game.recorder.enabled = false;
  RecordReplay replay;
  if (!replay.Begin(record, game, reason)) return Fail(file + ": " + reason);
  replay.Finish(game);

  std::cout << "replayed: " << DescribeResult(replay.result(game)) << '\n';
  if (!check) return 0;
  if (!replay.Agrees(game)) {
    // The result line is already on standard output, so a differing replay shows both what it came
    // to and where it left the record.
    std::cerr << options::LinePrefix(kReplay) << EscapeForLine(file)
              << ": differs from the record: " << replay.Disagreement(game) << '\n';
    return kExitDiffers;
  }
  std::cout << "the same as recorded\n";
  return 0;
}

}  // namespace ft::cli
