#pragma once
// Whole games without a window on the desktop's own records store: the demo
// player presses, and every game's records go to the data directory as a
// player's would. Several of these at once on one directory show that the
// copies' records add up.

#include <string>
#include <string_view>

#include "frontends/desktop/options.h"
#include "frontends/view/recall.h"

namespace ft::desktop {

// Plays options.games games and prints one line of figures: the games, the
// jackpots won and the best bank. Returns 0 when every game finished and its
// records reached the file, 1 otherwise.
int PlayGamesHeadless(const Options& options);

// Writes the record of the options.exportRecent-th last finished game to
// options.exportFile, whole or not at all, and prints its path. Returns 0, or
// 1 with one line when there is no such game, it has no record (finished
// before records were kept) or the file cannot be written.
int ExportRecentRecord(const Options& options);

// Writes a game of the recall out as a record file in the data directory,
// fruit-trails-YYYYMMDD-HHMMSS.rec after its end in local time; returns the
// status line that names the file, or why there is none.
std::string ExportRecalledGame(const std::string& dataDir, const view::FinishedGame& game);

// Writes text to path whole or not at all (through a file beside it);
// false when it cannot be written.
bool WriteWholeFile(const std::string& path, std::string_view text);

}  // namespace ft::desktop
