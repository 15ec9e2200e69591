#pragma once
// A started game on the headless platform, with the few moves the reel and
// shell tests share: frames of a chosen length, reels placed on a chosen line,
// spins that land where a test needs them, and the image resting on the line.

#include <gtest/gtest.h>

#include <array>
#include <initializer_list>
#include <ostream>
#include <string_view>
#include <utility>
#include <vector>

#include "game/game.h"
#include "platform/headless.h"
#include "reels/strips.h"
#include "shell/game_state.h"
#include "shell/screen_layout.h"
#include "shell/sound_effects_helper.h"

namespace ft {

inline void PrintTo(GameState s, std::ostream* os) { *os << '"' << StateName(s) << '"'; }
inline void PrintTo(Clip c, std::ostream* os) { *os << ClipOperationName(c); }
inline void PrintTo(const Color& c, std::ostream* os) {
  *os << '(' << c.r << ", " << c.g << ", " << c.b << ", " << c.a << ')';
}

namespace test {

inline constexpr Color kRedDark{0.8f, 0, 0, 1};
inline constexpr Color kRedLight{1, 0, 0, 1};
inline constexpr Color kAlphaFull{1, 1, 1, 0};
// A colour the game never uses: a lamp still showing it was not written.
inline constexpr Color kUntouched{0, 1, 0, 1};

// The shortest run of each reel: draws of 40, 60 and 80 move the reels by
// that many positions.
inline constexpr int kShortestRun[4] = {0, 40, 60, 80};

struct TestGame {
  // Keys written into the store before start-up, as an earlier run left them.
  explicit TestGame(std::initializer_list<std::pair<const char*, int>> stored = {}) : g(p.View()) {
    for (const auto& [key, value] : stored) p.store.SetInt(key, value);
    g.Start();
  }
  TestGame(const TestGame&) = delete;
  TestGame& operator=(const TestGame&) = delete;

  void Frame(float dt = 0.02f) { g.Frame(dt); }
  void Frames(int n, float dt = 0.02f) {
    for (int i = 0; i < n; ++i) Frame(dt);
  }
  // Frames until the state leaves `state`, at most `limit`; the number run.
  int FramesWhile(GameState state, int limit = 1000, float dt = 0.02f) {
    int n = 0;
    while (g.shared.gameState == state && n < limit) {
      Frame(dt);
      ++n;
    }
    return n;
  }
  void Press(std::string_view op) { ASSERT_TRUE(g.Invoke(op)) << op; }
  GameState state() const { return g.shared.gameState; }
  void SetState(GameState s) { g.shared.gameState = s; }
  std::string_view Message() const { return g.reel.lcdText->text.view(); }
  std::vector<Clip> Sounds() { return p.audio.TakePlayed(); }

  float& Position(int reel) {
    return reel == 1 ? g.reel.reel1Position : reel == 2 ? g.reel.reel2Position : g.reel.reel3Position;
  }
  std::array<Image*, 26>& Images(int reel) {
    return reel == 1 ? g.reel.reel1 : reel == 2 ? g.reel.reel2 : g.reel.reel3;
  }
  void Step(int reel, bool forward) {
    static constexpr std::string_view kForward[4] = {"", "MoveReel1", "MoveReel2", "MoveReel3"};
    static constexpr std::string_view kBack[4] = {"", "MoveReel1Up", "MoveReel2Up", "MoveReel3Up"};
    Press(forward ? kForward[reel] : kBack[reel]);
  }
  // Turns a reel forward, a pitch at a time, until `position` is on the line.
  void PlaceReel(int reel, int position) {
    for (int guard = 0; static_cast<int>(Position(reel)) != position && guard < 26; ++guard) {
      Step(reel, true);
      Step(reel, true);
    }
    ASSERT_EQ(static_cast<int>(Position(reel)), position) << "reel " << reel;
  }
  void PlaceLine(int p1, int p2, int p3) {
    PlaceReel(1, p1);
    PlaceReel(2, p2);
    PlaceReel(3, p3);
  }

  // The strip position whose image rests on the win line, 0 when none or
  // more than one does.
  int PictureOnLine(int reel) {
    int found = 0;
    for (int i = 0; i < 26; ++i) {
      if (Images(reel)[i]->position.y == ScreenLayout::kWinLineY) {
        if (found != 0) return 0;
        found = i + 1;
      }
    }
    return found;
  }

  // Queues the three spin draws and presses Start.
  void Spin(int draw1, int draw2, int draw3) {
    p.random.Queue(draw1);
    p.random.Queue(draw2);
    p.random.Queue(draw3);
    Press("SpinReels");
  }
  // Places the reels so that the shortest run of each ends on the given line,
  // and presses Start.
  void SpinTo(int p1, int p2, int p3) {
    const int targets[4] = {0, p1, p2, p3};
    for (int n = 1; n <= 3; ++n) {
      int start = ((targets[n] - 1 - kShortestRun[n]) % 26 + 26) % 26 + 1;
      if (n == 1 && g.reel.hold1) continue;
      if (n == 2 && g.reel.hold2) continue;
      if (n == 3 && g.reel.hold3) continue;
      PlaceReel(n, start);
    }
    Spin(kShortestRun[1], kShortestRun[2], kShortestRun[3]);
  }
  // SpinTo, then frames until the reels have stopped.
  void SpinAndStop(int p1, int p2, int p3) {
    SpinTo(p1, p2, p3);
    FramesWhile(GameState::Spinning);
  }

  HeadlessPlatform p;
  Game g;
};

}  // namespace test
}  // namespace ft
