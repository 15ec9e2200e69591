// The end of a game: the lifetime records, the rate prompt, the advert and
// the usage events; and the message cycles on the start screen and after a
// game, against time.

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "game/game.h"
#include "platform/headless.h"
#include "tests/unit/reels_fixture.h"

namespace ft {
namespace {

using test::TestGame;

// A return to idle that finds no plays left, and the frame that follows.
void EndGame(TestGame& t, int bank) {
  t.g.shared.bank = bank;
  t.g.shared.plays = 0;
  t.SetState(GameState::AddingToTrail);
  t.Press("GoToIdle");
  ASSERT_EQ(t.state(), GameState::GoToGameOver);
  t.Frame();
  ASSERT_EQ(t.state(), GameState::GameOver);
}

// Start between games, as the player would press it.
void NewGame(TestGame& t) {
  t.Spin(40, 60, 80);
  ASSERT_EQ(t.state(), GameState::Spinning);
}

TEST(GameOver, TheBestBankIsStoredOnlyWhenStrictlyGreater) {
  const struct {
    int stored, bank, after;
  } cases[] = {{100, 101, 101}, {100, 100, 100}, {100, 3, 100}, {0, 0, 0}, {0, 1, 1}};
  for (const auto& c : cases) {
    TestGame t({{"HighScore", c.stored}});
    EndGame(t, c.bank);
    const std::string where = "stored " + std::to_string(c.stored) + ", bank " + std::to_string(c.bank);
    EXPECT_EQ(t.p.store.GetInt("HighScore"), c.after) << where;
    EXPECT_EQ(t.g.shared.highScore, c.after) << where;
  }
}

TEST(GameOver, AnEmptyBankOnAFreshStoreWritesNoBest) {
  TestGame t;
  EndGame(t, 0);
  EXPECT_EQ(t.p.store.values().count("HighScore"), 0u);
}

TEST(GameOver, StoresTheJackpotsAndCountsTheGame) {
  TestGame t({{"TotalJackpots", 2}, {"GamesPlayed", 6}});
  t.g.shared.totalJackpots = 3;  // one won in this game
  EndGame(t, 25);
  EXPECT_EQ(t.p.store.GetInt("TotalJackpots"), 3);
  EXPECT_EQ(t.p.store.GetInt("GamesPlayed"), 7);
  EXPECT_EQ(t.g.shared.gamesPlayed, 7);
}

// On a fresh store the second finished game asks for a rating; the first and
// the third do not.
TEST(GameOver, TheRatePromptShowsAfterTheSecondGameOnly) {
  TestGame t;
  const bool shown[] = {false, true, false, false};
  for (int game = 1; game <= 4; ++game) {
    NewGame(t);
    EXPECT_FALSE(t.g.layout.RateMyAppCanvas.visible) << "a new game hides it";
    EndGame(t, 0);
    EXPECT_EQ(t.p.store.GetInt("GamesPlayed"), game);
    EXPECT_EQ(t.g.layout.RateMyAppCanvas.visible, shown[game - 1]) << "game " << game;
  }
}

// A game that ended with £0 still counts: its usage events go out in order,
// after the new game's, and an advert is asked for.
TEST(GameOver, ReportsTheFinishedGameAndAsksForAnAdvert) {
  TestGame t({{"GamesPlayed", 4}});
  t.p.stats.events.clear();
  NewGame(t);
  EndGame(t, 0);
  struct Event {
    std::string label;
    std::int64_t value;
  };
  const std::vector<Event> expected = {
      {"Game Started", 1}, {"End Bank", 0}, {"Total Games PLayed", 5}, {"Game Finished", 1}};
  ASSERT_EQ(t.p.stats.events.size(), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i) {
    EXPECT_EQ(t.p.stats.events[i].category, "Game") << i;
    EXPECT_EQ(t.p.stats.events[i].action, "Stat") << i;
    EXPECT_EQ(t.p.stats.events[i].label, expected[i].label) << i;
    EXPECT_EQ(t.p.stats.events[i].value, expected[i].value) << i;
  }
  EXPECT_EQ(t.p.adverts.shown, 1);
}

// The end of the game takes one frame; the next frames stay in "GameOver"
// and write nothing more.
TEST(GameOver, TheRecordsAreWrittenOnce) {
  TestGame t;
  EndGame(t, 12);
  t.p.store.SetInt("GamesPlayed", 40);
  t.Frames(10);
  EXPECT_EQ(t.state(), GameState::GameOver);
  EXPECT_EQ(t.p.store.GetInt("GamesPlayed"), 40);
  EXPECT_EQ(t.p.adverts.shown, 1);
}

TEST(GameOver, NothingIsStoredDuringAGame) {
  TestGame t;
  NewGame(t);
  t.FramesWhile(GameState::Spinning);
  t.Frames(50);
  EXPECT_TRUE(t.p.store.values().empty());
}

TEST(GameOver, TheRecordsCarryIntoTheNextGame) {
  TestGame t;
  EndGame(t, 80);
  t.g.shared.totalJackpots = 2;
  NewGame(t);
  EXPECT_EQ(t.g.shared.bank, 0);
  EXPECT_EQ(t.g.shared.plays, 19);
  EXPECT_EQ(t.g.shared.highScore, 80);
  EXPECT_EQ(t.g.shared.gamesPlayed, 1);
  EXPECT_EQ(t.g.shared.totalJackpots, 2);
}

// A store shared with another copy of the game, which has finished games
// since this copy read it: the reads answer what this copy saw, the file
// holds more.
class SharedStore final : public IntStore {
 public:
  int GetInt(std::string_view key) override { return Value(seen, key); }
  void SetInt(std::string_view key, int value) override {
    calls.push_back("set " + std::string(key));
    file[std::string(key)] = value;
  }
  int AddToInt(std::string_view key, int delta) override {
    calls.push_back("add " + std::string(key));
    return file[std::string(key)] += delta;
  }
  int RaiseInt(std::string_view key, int value) override {
    calls.push_back("raise " + std::string(key));
    int& v = file[std::string(key)];
    v = std::max(v, value);
    return v;
  }
  void BeginChanges() override { calls.emplace_back("begin"); }
  void EndChanges() override { calls.emplace_back("end"); }

  static int Value(const std::map<std::string, int, std::less<>>& m, std::string_view key) {
    auto it = m.find(key);
    return it == m.end() ? 0 : it->second;
  }
  std::map<std::string, int, std::less<>> seen, file;
  std::vector<std::string> calls;
};

// Each record changes in one step on the store, the three together, so the
// other copy's games count too: nothing this copy read is written back.
TEST(GameOver, TheRecordsChangeInOneStepEachAndTogether) {
  HeadlessPlatform hp;
  SharedStore store;
  store.seen = {{"GamesPlayed", 100}, {"HighScore", 90}, {"TotalJackpots", 4}};
  store.file = {{"GamesPlayed", 150}, {"HighScore", 162}, {"TotalJackpots", 7}};
  Game g(Platform{hp.audio, hp.random, store, hp.log, hp.links, hp.adverts, hp.stats, hp.waiter});
  g.Start();
  g.shared.totalJackpots += 2;  // two won in this game
  g.shared.bank = 120;
  g.shared.plays = 0;
  g.shared.gameState = GameState::AddingToTrail;
  ASSERT_TRUE(g.Invoke("GoToIdle"));
  g.Frame(0.02f);
  ASSERT_EQ(g.shared.gameState, GameState::GameOver);
  EXPECT_EQ(store.file, (std::map<std::string, int, std::less<>>{
                            {"GamesPlayed", 151}, {"HighScore", 162}, {"TotalJackpots", 9}}));
  EXPECT_EQ(g.shared.gamesPlayed, 151) << "the count the store gives";
  ASSERT_FALSE(store.calls.empty());
  EXPECT_EQ(store.calls.front(), "begin");
  EXPECT_EQ(store.calls.back(), "end");
  for (const std::string& call : store.calls) EXPECT_NE(call.rfind("set ", 0), 0u) << call;
  EXPECT_EQ(std::count(store.calls.begin(), store.calls.end(), "begin"), 1);
}

// --- Message cycles ------------------------------------------------------------

struct Segment {
  int lastFrame;  // the segment's message shows up to and including this frame
  std::string message;
};

// Frames of 0.5 s hit every boundary exactly: the message at t = 3, 6, 9 (and
// 12) seconds is still the earlier one.
void ExpectCycle(TestGame& t, const std::vector<Segment>& segments, int frames) {
  std::size_t s = 0;
  for (int frame = 1; frame <= frames; ++frame) {
    if (frame > 1) t.Frame(0.5f);
    while (frame > segments[s].lastFrame) ++s;
    EXPECT_EQ(t.Message(), segments[s].message) << "at " << frame * 0.5 << " s";
  }
}

TEST(MessageCycle, TheStartScreenShowsThreeMessagesOfThreeSeconds) {
  TestGame t({{"HighScore", 250}});
  t.Frame(0.5f);
  ExpectCycle(t,
              {{6, "HIGH SCORE £250"},
               {12, "PRESS START TO BEGIN"},
               {19, "COLLECT FOR CREDITS"},  // 9.5 s: the timer goes back to 0
               {25, "HIGH SCORE £250"},
               {31, "PRESS START TO BEGIN"}},
              31);
}

TEST(MessageCycle, AFreshStoreShowsAHighScoreOfNothing) {
  TestGame t;
  t.Frame();
  EXPECT_EQ(t.Message(), "HIGH SCORE £0");
}

// The frame that ends the game is the first of the cycle.
TEST(MessageCycle, AfterAGameFourMessagesOfThreeSecondsShowTheNewBest) {
  TestGame t({{"HighScore", 30}});
  t.g.shared.bank = 75;
  t.g.shared.plays = 0;
  t.p.random.Queue(1);
  t.Press("GoToIdle");
  t.Frame(0.5f);
  ASSERT_EQ(t.state(), GameState::GameOver);
  ExpectCycle(t,
              {{6, "GAME OVER"},
               {12, "HIGH SCORE £75"},
               {18, "PRESS START TO PLAY AGAIN"},
               {25, "COLLECT FOR CREDITS"},  // 12.5 s: the timer goes back to 0
               {31, "GAME OVER"},
               {37, "HIGH SCORE £75"}},
              37);
}

// Each boundary reached exactly, from a message line that shows something
// else: at 3, 6 and 9 (and 12) seconds the earlier message still shows.
TEST(MessageCycle, BoundariesBelongToTheEarlierMessage) {
  const struct {
    GameState state;
    float timerBefore, dt;
    const char* message;
    float timerAfter;
  } cases[] = {
      {GameState::StartScreen, 2.5f, 0.5f, "HIGH SCORE £7", 3},
      {GameState::StartScreen, 3.0f, 0.25f, "PRESS START TO BEGIN", 3.25f},
      {GameState::StartScreen, 5.5f, 0.5f, "PRESS START TO BEGIN", 6},
      {GameState::StartScreen, 6.0f, 0.25f, "COLLECT FOR CREDITS", 6.25f},
      {GameState::StartScreen, 8.5f, 0.5f, "COLLECT FOR CREDITS", 9},
      {GameState::StartScreen, 9.0f, 0.25f, "COLLECT FOR CREDITS", 0},
      {GameState::GameOver, 2.5f, 0.5f, "GAME OVER", 3},
      {GameState::GameOver, 3.0f, 0.25f, "HIGH SCORE £7", 3.25f},
      {GameState::GameOver, 5.5f, 0.5f, "HIGH SCORE £7", 6},
      {GameState::GameOver, 6.0f, 0.25f, "PRESS START TO PLAY AGAIN", 6.25f},
      {GameState::GameOver, 8.5f, 0.5f, "PRESS START TO PLAY AGAIN", 9},
      {GameState::GameOver, 9.0f, 0.25f, "COLLECT FOR CREDITS", 9.25f},
      {GameState::GameOver, 11.5f, 0.5f, "COLLECT FOR CREDITS", 12},
      {GameState::GameOver, 12.0f, 0.25f, "COLLECT FOR CREDITS", 0},
  };
  for (const auto& c : cases) {
    TestGame t({{"HighScore", 7}});
    t.SetState(c.state);
    t.g.reel.gameOverTimer = c.timerBefore;
    t.g.layout.LCDText.text = "?";
    t.Frame(c.dt);
    const std::string where = std::string(StateName(c.state)) + " at " + std::to_string(c.timerBefore + c.dt);
    EXPECT_EQ(t.Message(), c.message) << where;
    EXPECT_EQ(t.g.reel.gameOverTimer, c.timerAfter) << where;
  }
}

// At the game's own frame rate.
TEST(MessageCycle, AfterAGameAtFiftyFramesASecond) {
  TestGame t;
  t.g.shared.plays = 0;
  t.p.random.Queue(1);
  t.Press("GoToIdle");
  const struct {
    int frame;
    const char* message;
  } samples[] = {{1, "GAME OVER"},
                 {100, "GAME OVER"},
                 {200, "HIGH SCORE £0"},
                 {400, "PRESS START TO PLAY AGAIN"},
                 {500, "COLLECT FOR CREDITS"},
                 {625, "GAME OVER"}};
  int frame = 0;
  for (const auto& s : samples) {
    while (frame < s.frame) {
      t.Frame(0.02f);
      ++frame;
    }
    EXPECT_EQ(t.Message(), s.message) << "at " << frame * 0.02 << " s";
  }
}

}  // namespace
}  // namespace ft
