/*
 * Plays demo games to their end without a window, and writes the records of finished games out as
 * files. The batch run plays one Game over and over against a headless platform and a real on-disk
 * store, then prints totals. The two exports differ in how they pick a game and report the
 * outcome, but both refuse an empty record and share one file writer.
 */
#include "frontends/desktop/headless_games.h"

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <string>
#include <string_view>

#include "frontends/desktop/app.h"
#include "frontends/desktop/report.h"
#include "frontends/desktop/saved_game.h"
#include "frontends/desktop/sqlite_store.h"
#include "game/game.h"
#include "platform/headless.h"
#include "players/player.h"
#include "script/script_runner.h"
#include "shell/text_format.h"
#include "tools/options/options.h"

namespace ft::desktop {

int PlayGamesHeadless(const Options& o) {
  const std::string dir = DataDirectory(o);
  if (dir.empty()) {
    ReportLine("no data directory for the records (give --data-dir DIR)");
    return 1;
  }
  const std::uint64_t seed = options::SeedOrFresh(o.seed);
  HeadlessPlatform headless;
  // Seeded before the game is built and started, so that its draws follow the seed printed at the
  // end. The platform and the store are declared before the game and so outlive it.
  headless.random.Reseed(seed);
  SqliteStore store(dir, ReportLine);
  Game game(Platform{headless.audio, headless.random, store, headless.log, headless.links, headless.adverts,
                     headless.stats, headless.waiter});
  game.Start();

  long long jackpots = 0;
  int best = 0, played = 0;
  for (; played < o.games; ++played) {
    // The jackpots of this game: those the store has not counted yet, seen
    // before the game over counts them (and takes in other copies' too).
    int won = 0;
    // The callback overwrites won instead of adding to it, so readings of 0, 1, 1 leave 1. It
    // stops at game over, which keeps the last count seen before then.
    const script::PlayOutcome outcome = script::PlayDemo(game, script::kHeadlessFrameSeconds, [&](long long) {
      if (game.shared.gameState != GameState::GameOver) won = game.reel.JackpotsNotStored();
    });
    if (!outcome.reached) {
      ReportLine("game " + std::to_string(played + 1) + " did not end within " +
                 std::to_string(outcome.frames) + " frames");
      // Leaves played at the number of games completed: if the third of five gets stuck, played is
      // 2, the message says game 3, and the exit status is 1.
      break;
    }
    jackpots += won;
    best = std::max(best, game.shared.bank);
    headless.stats.events.clear();
  }
  std::printf("played %d games, seed %llu: jackpots %lld, best bank %d\n", played,
              static_cast<unsigned long long>(seed), jackpots, best);
  std::fflush(stdout);
  // Called even after a game got stuck, so the games before it are still finished in the store.
  const bool saved = store.Finish();
  return saved && played == o.games ? 0 : 1;
}

// Writes beside the target and renames over it, so a failed write leaves any earlier file at path
// as it was.
bool WriteWholeFile(const std::string& path, std::string_view text) {
  const std::string temp = path + ".tmp";
  std::FILE* file = std::fopen(temp.c_str(), "wb");
  const bool written = file != nullptr && std::fwrite(text.data(), 1, text.size(), file) == text.size();
  // Closed even after a short write, and checked because buffered bytes may fail only here.
  const bool closed = file != nullptr && std::fclose(file) == 0;
  if (!written || !closed || std::rename(temp.c_str(), path.c_str()) != 0) {
    std::remove(temp.c_str());
    return false;
  }
  return true;
}

// Returns a sentence to show, for success and failure alike.
std::string ExportRecalledGame(const std::string& dataDir, const view::FinishedGame& game) {
  if (game.record.empty()) return "this game finished before games were recorded: it has no record";
  if (dataDir.empty()) return "no data directory to write the game's record in";
  const auto ended = static_cast<std::time_t>(game.endedAt);
  std::tm local{};
  // Stays "game" if the time cannot be converted, giving fruit-trails-game.rec.
  char stamp[32] = "game";
  if (localtime_r(&ended, &local) != nullptr) std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
  const std::string path = dataDir + "/fruit-trails-" + stamp + ".rec";
  return WriteWholeFile(path, game.record) ? "wrote the game's record to " + path
                                           : "cannot write the game's record to " + path;
}

int ExportRecentRecord(const Options& o) {
  const std::string dir = DataDirectory(o);
  if (dir.empty()) {
    ReportLine("no data directory for the records (give --data-dir DIR)");
    return 1;
  }
  const std::string path = dir + "/" + SqliteStore::kFileName;
  const std::vector<RecentGame> recent = ReadRecentGames(path);
  const auto n = static_cast<std::size_t>(o.exportRecent);
  // Games count from one: with three in the recall, 3 reads recent[2] and 4 is refused.
  if (recent.size() < n) {
    ReportLine("the recall holds " + std::to_string(recent.size()) + " finished games; there is no game " +
               std::to_string(n));
    return 1;
  }
  const std::string& record = recent[n - 1].record;
  if (record.empty()) {
    ReportLine("game " + std::to_string(n) +
               " of the recall finished before games were recorded: it has no record");
    return 1;
  }
  if (!WriteWholeFile(o.exportFile, record)) {
    ReportLine("cannot write " + o.exportFile);
    return 1;
  }
  std::printf("wrote the record of game %zu of the recall to %s\n", n, o.exportFile.c_str());
  return 0;
}

}  // namespace ft::desktop
