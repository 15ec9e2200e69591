#pragma once
// A game on the headless platform, started as the screen starts it. The
// platform is declared first so that it outlives the game that refers to it.

#include <cstdint>

#include "game/game.h"
#include "platform/headless.h"

namespace ft::script {

struct HeadlessGame {
  // carriedStore, when given, is copied in before start-up so that the new
  // run loads the records an earlier run saved.
  explicit HeadlessGame(std::uint64_t seed = 1, const MemoryStore* carriedStore = nullptr)
      : game(platform.View()) {
    platform.random.Reseed(seed);
    if (carriedStore != nullptr) {
      for (const auto& [key, value] : carriedStore->values()) platform.store.SetInt(key, value);
    }
    game.Start();
  }

  HeadlessPlatform platform;
  Game game;
};

}  // namespace ft::script
