// The advert component's start-up routine: it looks at the advertising
// service every half second until an advert is ready, and shows nothing.

#include <gtest/gtest.h>

#include "game/game.h"
#include "platform/headless.h"

namespace ft {
namespace {

// Counts how often the routine looks at the service.
class WatchedAdverts final : public AdvertService {
 public:
  bool IsInitialized() const override {
    ++looks;
    return initialized;
  }
  bool IsReady() const override { return ready; }
  void ShowDefault() override { ++shown; }

  bool initialized = true;
  bool ready = true;
  mutable int looks = 0;
  int shown = 0;
};

struct AdvertGame {
  explicit AdvertGame(bool initialized, bool ready) {
    adverts.initialized = initialized;
    adverts.ready = ready;
    g.Start();
  }
  Platform View() { return Platform{p.audio, p.random, p.store, p.log, p.links, adverts, p.stats, p.waiter}; }
  // Two frames make the routine's half second.
  void Frame() { g.Frame(0.25f); }
  HeadlessPlatform p;
  WatchedAdverts adverts;
  Game g{View()};
};

TEST(AdvertRoutine, WaitsUntilTheServiceIsInitialisedAndHasAnAdvertReady) {
  const struct {
    bool initialized, ready, waits;
  } cases[] = {{true, true, false}, {true, false, true}, {false, true, true}, {false, false, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << "initialised " << c.initialized << ", ready " << c.ready);
    AdvertGame a(c.initialized, c.ready);
    EXPECT_EQ(a.adverts.looks, 1) << "the first look is at start-up";
    for (int i = 0; i < 8; ++i) a.Frame();
    EXPECT_EQ(a.p.waiter.waiting(), c.waits ? 1u : 0u);
    EXPECT_EQ(a.adverts.shown, 0);
  }
}

TEST(AdvertRoutine, LooksEveryHalfSecondAndStopsOnceReady) {
  AdvertGame a(true, false);
  for (int i = 0; i < 16; ++i) a.Frame();  // four seconds
  EXPECT_EQ(a.adverts.looks, 1 + 8);

  a.adverts.ready = true;
  a.Frame();
  EXPECT_EQ(a.adverts.looks, 9) << "the routine sleeps out its half second";
  a.Frame();
  EXPECT_EQ(a.adverts.looks, 10);
  EXPECT_EQ(a.p.waiter.waiting(), 0u);

  for (int i = 0; i < 8; ++i) a.Frame();
  EXPECT_EQ(a.adverts.looks, 10) << "a finished routine looks no more";
  EXPECT_EQ(a.adverts.shown, 0);
}

}  // namespace
}  // namespace ft
