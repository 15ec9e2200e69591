#pragma once
// A headless game in front of its view, as a front end holds one: the
// advert's art loaded, and for the view's own controls the sound settings
// attached, read from the game's store.

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "frontends/view/screen_view.h"
#include "frontends/view/sound_settings.h"
#include "players/headless_game.h"
#include "script/script_runner.h"

namespace ft::view::testing {

// Plays a script's lines (seed, play STATE, set, press, ...) against the game.
inline void PlayScript(script::HeadlessGame& run, const std::string& text) {
  script::ScriptHost host(run.game, run.platform.random, run.platform.store);
  host.frame = [&run](float seconds) { run.game.Frame(seconds); };
  std::stringstream out, err;
  ASSERT_EQ(script::RunScript("setup", text, host, out, err), script::kExitOk) << err.str();
}

struct GameWithSettings {
  GameWithSettings() : settings(run.platform.store), view(run.game) {
    advert.ArtLoaded();
    view.AttachSettings(settings);
  }

  void Script(const std::string& text) { PlayScript(run, text); }
  const std::vector<Item>& Frame() { return view.Frame(advert); }
  std::vector<ScreenView::Target> Targets() {
    std::vector<ScreenView::Target> out;
    view.PressableTargets(advert, out);
    return out;
  }
  // A tap at the middle of what the view offers to press, as a front end
  // passes it on.
  void Tap(Hit::What what) {
    for (const ScreenView::Target& t : Targets()) {
      if (t.what != what) continue;
      Press(view.HitAt(t.rect.x + t.rect.w / 2, t.rect.y + t.rect.h / 2, advert), view, run.game, advert,
            run.platform.links);
      return;
    }
    ADD_FAILURE() << "nothing to press for " << static_cast<int>(what);
  }
  bool Draws(std::string_view text) {
    const std::vector<Item>& items = Frame();
    return std::any_of(items.begin(), items.end(), [&](const Item& i) { return i.text == text; });
  }

  script::HeadlessGame run;
  SoundSettings settings;
  HouseAdvert advert;
  ScreenView view;
};

}  // namespace ft::view::testing
