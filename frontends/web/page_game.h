#pragma once
// The game the page is running, as the test build's hook reaches it: the
// players' build never links the hook, so nothing here is in their page.

#include <functional>

#include "frontends/view/screen_view.h"
#include "frontends/web/web_saved_game.h"
#include "game/game.h"
#include "platform/headless.h"
#include "platform/platform.h"

namespace ft::web {

struct PageGameParts {
  Game* game = nullptr;  // null until the page started a game
  ScriptedRandom* random = nullptr;
  IntStore* store = nullptr;
  // Runs one frame of the page's game lasting the given seconds.
  std::function<void(float seconds)> frame;
  // What the page draws the game with, for the places of what it shows.
  const view::ScreenView* view = nullptr;
  // The game in progress kept for the page's next visit.
  const WebSavedGame* saved = nullptr;
};

PageGameParts RunningGameParts();

}  // namespace ft::web
