// The announcer over whole seeded games, as a screen reader would hear them:
// at most one line a second, every feature's start told within a second,
// nothing told twice in a row, the count-up never told pound by pound, the
// reels' line told when they stop, and a repeat told as the choice it offers.

#include "frontends/view/announcer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "board/trail_prizes.h"
#include "frontends/view/hints.h"
#include "platform/pcg32.h"
#include "players/headless_game.h"
#include "players/player.h"
#include "players/policies.h"

namespace ft::view {
namespace {

constexpr float kStep = 1.0f / 60;

struct Said {
  double at;
  std::string line;
  int game = 0;
};

// One record gathers all the games, so its seconds run on from game to game while each line keeps
// the number of its own game.
struct Heard {
  std::vector<Said> said;
  // Each feature's start, by the clock of all the games played.
  std::vector<Said> starts;
  double seconds = 0;
  int games = 0;
  int spins = 0, resultsTold = 0;
};

// Plays one game to its end with a fresh view and announcer, adding to the record what was told
// and what should have been. The clock starts where the last game left it, so times from different
// games never overlap.
void Listen(script::HeadlessGame& run, script::Player& player, Heard& heard) {
  ScreenView view(run.game);
  HouseAdvert advert;
  Announcer announcer;
  double clock = heard.seconds;
  std::string_view feature;
  GameState last = run.game.shared.gameState;
  const script::PlayOutcome outcome = script::PlayUntil(
      run.game, player, script::PlayGoal{GameState::GameOver, 200'000}, [&] { run.game.Frame(kStep); },
      [&](long long) {
        clock += kStep;
        // The view is brought up to date before the announcer reads it, and the line is taken in
        // the same frame, so its time is that of the frame that produced it.
        view.Frame(advert);
        announcer.Step(run.game, view, kStep);
        const GameState s = run.game.shared.gameState;
        // A stop is counted on the frame that leaves Spinning, whichever state comes next.
        if (last == GameState::Spinning && s != GameState::Spinning) ++heard.spins;
        last = s;
        const std::string_view name = FeatureNameOf(s);
        // A start is a change to a new, non-empty name. States that share a name in succession
        // count once, while a feature entered again after a nameless state counts again.
        if (name != feature && !name.empty()) heard.starts.push_back({clock, std::string(name)});
        feature = name;
        if (const std::string_view line = announcer.Take(); !line.empty()) {
          // The text is copied because the record outlives this game's announcer.
          heard.said.push_back({clock, std::string(line), heard.games});
          if (line.find(": TRAILS +") != std::string_view::npos ||
              line.find(": A WIN") != std::string_view::npos) {
            ++heard.resultsTold;
          }
        }
        return true;
      });
  // A failed assertion here returns from this helper only, which is why the caller checks for a
  // fatal failure after each game.
  ASSERT_TRUE(outcome.reached);
  heard.seconds = clock;
  ++heard.games;
}

TEST(Announcer, WholeGamesAreToldAtAPaceAReaderKeepsUpWith) {
  Heard heard;
  // Each seed is played twice, by a random and by a restless player, making twelve games in one
  // record.
  for (std::uint64_t seed = 1; seed <= 6; ++seed) {
    {
      script::HeadlessGame run(seed);
      const std::unique_ptr<script::Player> player = script::MakePlayer(script::Policy::Random, seed);
      Listen(run, *player, heard);
      ASSERT_FALSE(HasFatalFailure());
    }
    {
      script::HeadlessGame run(seed);
      Pcg32Random choices(seed, script::kPlayerStream);
      script::RestlessPlayer player(choices);
      Listen(run, player, heard);
      ASSERT_FALSE(HasFatalFailure());
    }
  }
  ASSERT_FALSE(heard.said.empty());
  double closest = 1e9;
  for (std::size_t i = 1; i < heard.said.size(); ++i) {
    // Each game has its own announcer, which knows nothing of the line before it, so neither the
    // gap nor the repeat rule holds across two games.
    if (heard.said[i].game != heard.said[i - 1].game) continue;
    closest = std::min(closest, heard.said[i].at - heard.said[i - 1].at);
    EXPECT_NE(heard.said[i].line, heard.said[i - 1].line) << "told twice in a row at " << heard.said[i].at;
  }
  double slowest = 0;
  for (const Said& start : heard.starts) {
    // Finds the first line at or after the start that opens with the feature's name; an earlier
    // telling of the same feature doesn't count, but one on the very same frame does, with a delay
    // of 0.
    const auto told = std::find_if(heard.said.begin(), heard.said.end(), [&](const Said& s) {
      return s.at >= start.at && s.line.substr(0, start.line.size()) == start.line;
    });
    // A feature never told gets a huge delay, so it fails the limit below instead of being passed
    // over.
    const double delay = told == heard.said.end() ? 1e9 : told->at - start.at;
    EXPECT_LE(delay, 1.0 + kStep) << start.line << " was not told within a second of its start at "
                                  << start.at;
    slowest = std::max(slowest, delay);
  }
  bool repeatTold = false;
  for (const Said& s : heard.said) {
    EXPECT_EQ(s.line.find("YOU WIN £"), std::string::npos) << s.line;
    EXPECT_EQ(s.line.find("REPEAT"), std::string::npos) << "the repeat's flicker was told: " << s.line;
    if (s.line.find("PRESS START ON YES") != std::string::npos) repeatTold = true;
  }
  std::printf(
      "announcer: %zu lines in %.0f s of play (%.2f a second), closest two %.2f s apart; %zu feature "
      "starts, the slowest told after %.2f s; %d of %d stops told by their line\n",
      heard.said.size(), heard.seconds, heard.said.size() / heard.seconds, closest, heard.starts.size(),
      slowest, heard.resultsTold, heard.spins);
  // Half a step forgives rounding in the summed clock, yet a line one whole frame early still
  // fails.
  EXPECT_GE(closest, Announcer::kGapSeconds - kStep / 2);
  EXPECT_FALSE(heard.starts.empty());
  EXPECT_TRUE(repeatTold);
  // Most stops are told; one that a feature's start follows at once gives way.
  EXPECT_GE(heard.resultsTold * 2, heard.spins);
}

// Every feature of the features trail is told by name within a second of
// its collect, whatever was told just before.
TEST(Announcer, EveryFeatureIsToldByNameWithinASecond) {
  // Stops short of the top step; every step tried must have a feature, as the result is used
  // without a check.
  for (int step = kFirstOfferStep; step < kTopStep; ++step) {
    const std::string_view name = FeatureOfStep(step)->name;
    script::HeadlessGame run;
    ScreenView view(run.game);
    HouseAdvert advert;
    Announcer announcer;
    auto frame = [&] {
      run.game.Frame(kStep);
      view.Frame(advert);
      announcer.Step(run.game, view, kStep);
      return std::string(announcer.Take());
    };
    // Puts the game straight onto the trail at this step instead of playing up to it.
    run.game.shared.trail1 = step;
    run.game.shared.trailPosition = 1;
    run.game.shared.gameState = GameState::Trail1;
    run.game.shared.featureTrailStarted = true;
    std::string last;
    // A second of frames lets the trail's own line be told first, so the collect comes after a
    // recent line and the feature's name has to contend with the gap.
    for (int i = 0; i < 60; ++i) {
      if (std::string line = frame(); !line.empty()) last = line;
    }
    ASSERT_EQ(last.substr(0, 13), "FEATURE TRAIL") << name;
    run.game.Invoke(Operation::CollectTrail);
    int frames = 0;
    std::string told;
    // Sixty frames make the second and two more are slack. The loop stops on the matching frame,
    // so the text still holds that line when it is checked.
    while (frames < 62 && told.substr(0, name.size()) != name) {
      ++frames;
      told = frame();
    }
    EXPECT_EQ(told.substr(0, name.size()), name) << "within " << frames << " frames of its collect";
  }
}

// A message is told once it has stood still for half a second: words that
// change sooner are never told, and the last of them is told after its half
// second, not before.
TEST(Announcer, AMessageIsToldOnceItHasStoodStillForHalfASecond) {
  script::HeadlessGame run;
  ScreenView view(run.game);
  HouseAdvert advert;
  Announcer announcer;
  run.game.shared.gameState = GameState::Idle;
  double clock = 0;
  std::vector<Said> told;
  auto frames = [&](int n) {
    for (int i = 0; i < n; ++i) {
      run.game.Frame(kStep);
      view.Frame(advert);
      announcer.Step(run.game, view, kStep);
      clock += kStep;
      if (const std::string_view line = announcer.Take(); !line.empty())
        told.push_back({clock, std::string(line)});
    }
  };
  frames(180);  // what the machine says as it starts, well over a second ago
  told.clear();
  for (const char* passing : {"FIRST WORDS", "SECOND WORDS"}) {
    run.game.layout.LCDText.text = passing;
    frames(24);
  }
  run.game.layout.LCDText.text = "LAST WORDS";
  const double written = clock;
  frames(90);
  ASSERT_EQ(told.size(), 1u) << (told.empty() ? "nothing told" : told[0].line + ", ...");
  EXPECT_EQ(told[0].line, "LAST WORDS");
  EXPECT_GE(told[0].at - written, Announcer::kStillSeconds - kStep / 2);
}

// A count-up is told by the total it leaves, once the counters settle.
TEST(Announcer, ACountUpIsToldByItsTotal) {
  script::HeadlessGame run;
  ScreenView view(run.game);
  HouseAdvert advert;
  Announcer announcer;
  run.game.shared.plays = 12;
  run.game.reel.addToBank = 15;
  run.game.shared.gameState = GameState::AddToBank;
  std::vector<std::string> told;
  // Six seconds leave time for the fifteen pounds to be counted over and the total to be told
  // after it.
  for (int frame = 0; frame < 60 * 6; ++frame) {
    run.game.Frame(kStep);
    view.Frame(advert);
    announcer.Step(run.game, view, kStep);
    if (const std::string_view line = announcer.Take(); !line.empty()) told.emplace_back(line);
  }
  ASSERT_EQ(run.game.shared.bank, 15);
  ASSERT_FALSE(told.empty());
  EXPECT_EQ(told.back(), "PLAYS 12, BANK £15");
  // The comma matters: the closing £15 also begins with £1, but only an amount of exactly £1
  // followed by a comma matches.
  for (const std::string& line : told) EXPECT_EQ(line.find("£1,"), std::string::npos) << line;
}

}  // namespace
}  // namespace ft::view
