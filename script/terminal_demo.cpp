/*
 * Plays one demo game in a fresh headless run and logs it as text: the starting message, if there
 * is one, as frame 0, each later change of message with its frame number, then the result. The
 * return value is 0 when PlayDemo reports reaching its goal and 1 when it does not.
 */
#include "script/terminal_demo.h"

#include <string>

#include "players/headless_game.h"
#include "players/player.h"
#include "script/script_runner.h"

namespace ft::script {

namespace {

const char* MessageLine(const Game& game) {
  return game.reel.lcdText != nullptr ? game.reel.lcdText->text.c_str() : "";
}

}  // namespace

int PlayTerminalDemo(std::uint64_t seed, std::FILE* out) {
  HeadlessGame run(seed);
  Game& game = run.game;
  std::fprintf(out, "Fruit Trails demo, seed %llu\n", static_cast<unsigned long long>(seed));
  std::string shown = MessageLine(game);
  if (!shown.empty()) std::fprintf(out, "%8d  %s\n", 0, shown.c_str());
  const PlayOutcome outcome = PlayDemo(game, kHeadlessFrameSeconds, [&](long long frame) {
    const char* message = MessageLine(game);
    // Compares with a copy of the last text, so a message that stays up for many frames is printed
    // once.
    if (shown == message) return;
    shown = message;
    std::fprintf(out, "%8lld  %s\n", frame, message);
  });
  if (!outcome.reached) {
    std::fprintf(out, "stopped after %lld frames without reaching GameOver; bank \xC2\xA3%d\n",
                 outcome.frames, game.shared.bank);
    return 1;
  }
  std::fprintf(out, "GameOver after %lld frames (%.1f s of play); final bank \xC2\xA3%d\n", outcome.frames,
               static_cast<double>(outcome.frames) * static_cast<double>(kHeadlessFrameSeconds),
               game.shared.bank);
  return 0;
}

}  // namespace ft::script
