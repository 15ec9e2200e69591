#include "tools/cli/replay_command.h"

#include <fstream>
#include <iostream>
#include <sstream>

#include "script/headless_game.h"
#include "shell/game_record.h"
#include "shell/text_format.h"

namespace ft::cli {

namespace {

constexpr int kExitDiffers = 1;
constexpr int kExitUnreadable = 2;
// A record is a few kilobytes; anything far larger is not one.
constexpr std::streamoff kLargestRecord = 64 << 20;

int Fail(const std::string& message) {
  std::cerr << "fruit-trails-cli: replay: " << EscapeForLine(message) << '\n';
  return kExitUnreadable;
}

}  // namespace

int RunReplay(const std::vector<std::string>& args) {
  std::string file;
  bool check = false;
  for (const std::string& a : args) {
    if (a == "--check") {
      check = true;
    } else if (a.rfind("--", 0) == 0 || !file.empty()) {
      return Fail("takes one FILE and --check, not '" + a + "'");
    } else {
      file = a;
    }
  }
  if (file.empty()) return Fail("needs a record FILE");

  std::ifstream in(file, std::ios::binary | std::ios::ate);
  if (!in) return Fail(file + ": cannot be read");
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
    std::cerr << "fruit-trails-cli: replay: " << EscapeForLine(file)
              << ": differs from the record: " << replay.Disagreement(game) << '\n';
    return kExitDiffers;
  }
  std::cout << "the same as recorded\n";
  return 0;
}

}  // namespace ft::cli
