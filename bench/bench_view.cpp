// The view's picture of one frame: the draw list a painter reads, built over
// a spinning machine (the reels' symbols move every frame) and over an offer
// with the credits and the advert on top (the most items a frame has).

#include <benchmark/benchmark.h>

#include "frontends/view/screen_view.h"
#include "game/game.h"
#include "platform/headless.h"

namespace {

constexpr float kFrameSeconds = 0.02f;

struct ViewedMachine {
  ViewedMachine() : game(platform.View()), view((game.Start(), game)) { advert.ArtLoaded(); }
  ft::HeadlessPlatform platform;
  ft::Game game;
  ft::view::ScreenView view;
  ft::view::HouseAdvert advert;
};

void BM_ViewFrameSpinning(benchmark::State& state) {
  ViewedMachine m;
  m.game.Invoke(ft::Operation::SpinReels);
  m.game.reel.spinLength1 = m.game.reel.spinLength2 = m.game.reel.spinLength3 = 1e9f;
  std::size_t items = 0;
  for (auto _ : state) {
    m.game.Frame(kFrameSeconds);
    items = m.view.Frame(m.advert).size();
    benchmark::DoNotOptimize(items);
    if ((state.iterations() & 1023u) == 0) m.platform.audio.ClearPlayed();
  }
  state.counters["items"] = static_cast<double>(items);
}
BENCHMARK(BM_ViewFrameSpinning);

void BM_ViewFrameOfferUnderPanels(benchmark::State& state) {
  ViewedMachine m;
  m.game.shared.trail2 = 9;
  m.game.shared.trailPosition = 2;
  m.game.shared.gameState = ft::GameState::Trail2;
  m.game.Frame(kFrameSeconds);
  m.game.layout.CreditsCanvas.visible = true;
  m.advert.ShowDefault();
  std::size_t items = 0;
  for (auto _ : state) {
    items = m.view.Frame(m.advert).size();
    benchmark::DoNotOptimize(items);
  }
  state.counters["items"] = static_cast<double>(items);
}
BENCHMARK(BM_ViewFrameOfferUnderPanels);

}  // namespace
