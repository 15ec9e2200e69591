#pragma once
// A started game whose board the board tests drive directly, with the moves
// they share: trails by number, an offer opened as the reel controller opens
// one, and the sounds and usage events since the last look.

#include <string>
#include <vector>

#include "game/game.h"
#include "platform/headless.h"
#include "shell/sound_effects_helper.h"

namespace ft::test {

inline constexpr GameState kOfferState[3] = {GameState::Trail1, GameState::Trail2, GameState::Trail3};

struct BoardGame {
  BoardGame() { g.Start(); }
  BoardGame(const BoardGame&) = delete;
  BoardGame& operator=(const BoardGame&) = delete;

  int& Trail(int t) { return t == 1 ? g.shared.trail1 : t == 2 ? g.shared.trail2 : g.shared.trail3; }

  // Puts trail t on offer at step, as the reel controller does.
  void Offer(int t, int step) {
    g.shared.gameState = kOfferState[t - 1];
    g.shared.trailPosition = t;
    g.shared.steps = 1;
    Trail(t) = step;
  }

  std::vector<std::string> Sounds() {
    std::vector<std::string> names;
    for (Clip c : p.audio.TakePlayed()) names.emplace_back(ClipOperationName(c));
    return names;
  }

  std::vector<std::string> Events() {
    std::vector<std::string> labels;
    for (const auto& e : p.stats.events) labels.emplace_back(e.label.view());
    p.stats.events.clear();
    return labels;
  }

  HeadlessPlatform p;
  Game g{p.View()};
};

}  // namespace ft::test
