// Once a game has started, a frame must not touch the heap: the frame step
// runs fifty times a second on phones and in the browser. Every global
// operator new is replaced here by one that counts, but only while a test
// has switched counting on, so the rest of the test binary is undisturbed.

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdlib>
#include <new>

#include "frontends/view/screen_view.h"
#include "frontends/view/sound_settings.h"
#include "platform/headless.h"
#include "players/headless_game.h"
#include "players/player.h"
#include "script/script_runner.h"
#include "tests/unit/reels_fixture.h"

namespace {

// Plain globals: the replacement operators must reach them without
// allocating, and the tests run on one thread.
bool g_counting = false;
long g_allocations = 0;

void* Allocate(std::size_t size) {
  if (g_counting) ++g_allocations;
  void* p = std::malloc(size == 0 ? 1 : size);
  if (p == nullptr) throw std::bad_alloc();
  return p;
}

void* AllocateAligned(std::size_t size, std::align_val_t alignment) {
  if (g_counting) ++g_allocations;
  const auto align = static_cast<std::size_t>(alignment);
  const std::size_t rounded = (size + align - 1) / align * align;
  void* p = std::aligned_alloc(align, rounded == 0 ? align : rounded);
  if (p == nullptr) throw std::bad_alloc();
  return p;
}

void* AllocateNoThrow(std::size_t size) noexcept {
  try {
    return Allocate(size);
  } catch (...) {
    return nullptr;
  }
}

void* AllocateAlignedNoThrow(std::size_t size, std::align_val_t alignment) noexcept {
  try {
    return AllocateAligned(size, alignment);
  } catch (...) {
    return nullptr;
  }
}

}  // namespace

void* operator new(std::size_t size) { return Allocate(size); }
void* operator new[](std::size_t size) { return Allocate(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept { return AllocateNoThrow(size); }
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept { return AllocateNoThrow(size); }
void* operator new(std::size_t size, std::align_val_t a) { return AllocateAligned(size, a); }
void* operator new[](std::size_t size, std::align_val_t a) { return AllocateAligned(size, a); }
void* operator new(std::size_t size, std::align_val_t a, const std::nothrow_t&) noexcept {
  return AllocateAlignedNoThrow(size, a);
}
void* operator new[](std::size_t size, std::align_val_t a, const std::nothrow_t&) noexcept {
  return AllocateAlignedNoThrow(size, a);
}

void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t, const std::nothrow_t&) noexcept { std::free(p); }

namespace ft {
namespace {

using test::TestGame;

// Counts the allocations made by `frames` frames; the checks of gtest stay
// outside the counted stretch.
long AllocationsIn(TestGame& t, int frames, float dt = 0.02f) {
  g_allocations = 0;
  g_counting = true;
  for (int i = 0; i < frames; ++i) t.Frame(dt);
  g_counting = false;
  return g_allocations;
}

// A started game, settled for a few frames so that whatever is made once
// (the labels' first texts, the recorders' first entries) is already made.
struct SettledGame : TestGame {
  SettledGame() { Frames(5); }
};

TEST(AllocFrame, TheCounterSeesAnAllocation) {
  g_allocations = 0;
  g_counting = true;
  int* volatile probe = new int(7);
  g_counting = false;
  delete probe;
  EXPECT_EQ(g_allocations, 1);
}

TEST(AllocFrame, AnIdleFrameAllocatesNothing) {
  SettledGame t;
  t.SetState(GameState::Idle);
  t.Frames(3);
  ASSERT_EQ(t.state(), GameState::Idle);
  EXPECT_EQ(AllocationsIn(t, 200), 0);
  EXPECT_EQ(t.state(), GameState::Idle);
}

// From the first spinning frame to the stop of the third reel and the end of
// the trail count-up that follows.
TEST(AllocFrame, ASpinAndItsCountUpAllocateNothing) {
  SettledGame t;
  t.SetState(GameState::Idle);
  t.SpinTo(4, 5, 7);  // Plum 2, Cherry 2, Straw 3
  t.p.random.Queue(1);
  t.p.random.Queue(1);
  ASSERT_EQ(t.state(), GameState::Spinning);
  EXPECT_EQ(AllocationsIn(t, 159), 0) << "spinning";
  ASSERT_EQ(t.state(), GameState::Spinning);
  EXPECT_EQ(AllocationsIn(t, 1), 0) << "the stop";
  ASSERT_EQ(t.state(), GameState::AddingToTrail);
  EXPECT_GT(t.g.reel.addToTrail1 + t.g.reel.addToTrail2 + t.g.reel.addToTrail3, 0);
  EXPECT_EQ(AllocationsIn(t, 60), 0) << "the trail count-up";
  EXPECT_EQ(t.state(), GameState::Idle);
}

TEST(AllocFrame, ABankCountUpAllocatesNothing) {
  SettledGame t;
  t.SetState(GameState::AddToBank);
  t.g.reel.addToBank = 60;
  t.p.random.Queue(1);
  EXPECT_EQ(AllocationsIn(t, 100), 0) << "the pause";
  ASSERT_EQ(t.state(), GameState::AddToBank);
  EXPECT_EQ(AllocationsIn(t, 100), 0) << "the counting";
  ASSERT_GT(t.g.shared.bank, 0);
  EXPECT_EQ(AllocationsIn(t, 50), 0) << "the end of the win";
  EXPECT_EQ(t.state(), GameState::Idle);
}

// A whole game is recorded as it is played: the recorder writes a line at
// each press, between frames, and keeps room for the result, so not one
// frame of the game, the one that ends it included, allocates. The sounds'
// record is emptied between frames, as a host plays them.
TEST(AllocFrame, ARecordedGameAllocatesInNoFrame) {
  // The store already holds the records' keys, as after a first game, so
  // that storing them makes no new entry in the headless store's map.
  MemoryStore earlier;
  for (const char* key : {"HighScore", "TotalJackpots", "GamesPlayed"}) earlier.SetInt(key, 0);
  script::HeadlessGame machine(21, &earlier);
  script::DemoPlayer player;
  long framesRun = 0;
  long allocations = 0;
  for (int game = 0; game < 2; ++game) {
    script::PlayUntil(machine.game, player, script::PlayGoal{}, [&] {
      machine.platform.audio.ClearPlayed();
      g_allocations = 0;
      g_counting = true;
      machine.game.Frame(script::kHeadlessFrameSeconds);
      g_counting = false;
      allocations += g_allocations;
      ++framesRun;
    });
    ASSERT_EQ(machine.game.shared.gameState, GameState::GameOver);
    ASSERT_FALSE(machine.game.recorder.Finished().empty());
  }
  EXPECT_GT(framesRun, 5000);
  EXPECT_EQ(allocations, 0);
}

// The picture of each frame is written into storage the view keeps: once
// it has drawn a spin, the panels and the advert, drawing them again costs
// no allocation; upright, side by side, and under the card that asks a phone
// to turn upright.
TEST(AllocFrame, AWarmViewDrawsAFrameWithoutAllocating) {
  struct Screen {
    const char* what;
    float width, height;
    view::Device device;
  };
  for (const Screen& s : {Screen{"upright", 1080, 1920, view::Device::Desktop},
                          Screen{"side by side", 1180, 820, view::Device::Tablet},
                          Screen{"asked to turn", 750, 369, view::Device::Phone}}) {
    SettledGame t;
    view::ScreenView screen(t.g);
    screen.SetScreen(s.width, s.height, s.device);
    view::HouseAdvert advert;
    advert.ArtLoaded();
    auto frames = [&](int n) {
      for (int i = 0; i < n; ++i) {
        t.Frame();
        screen.Frame(advert);
      }
    };
    auto counted = [&](int n) {
      g_allocations = 0;
      g_counting = true;
      frames(n);
      g_counting = false;
      return g_allocations;
    };
    t.SetState(GameState::Idle);
    t.g.Invoke(Operation::ShowCredits);
    advert.ShowDefault();
    frames(3);
    t.g.Invoke(Operation::HideCredits);
    advert.Close(true);
    t.SpinTo(4, 5, 7);
    ASSERT_EQ(t.state(), GameState::Spinning) << s.what;
    EXPECT_EQ(counted(200), 0) << s.what << ": the spin and its count-up";
    t.g.Invoke(Operation::ShowCredits);
    advert.ShowDefault();
    EXPECT_EQ(counted(20), 0) << s.what << ": a panel and the advert";
  }
}

// The HOW TO PLAY panel is placed with the screen: turning its pages and
// drawing them only copies what was placed.
TEST(AllocFrame, TheHowToPlayPagesDrawWithoutAllocating) {
  SettledGame t;
  MemoryStore store;
  view::SoundSettings settings(store);
  view::ScreenView screen(t.g);
  screen.AttachSettings(settings);
  view::HouseAdvert advert;
  t.SetState(GameState::Idle);
  screen.Frame(advert);
  ASSERT_TRUE(screen.PressOwn({view::Hit::What::OpenHowToPlay}));
  ASSERT_GT(screen.HowToPlayPages(), 1);
  g_allocations = 0;
  g_counting = true;
  for (int page = 0; page < screen.HowToPlayPages(); ++page) {
    for (int i = 0; i < 3; ++i) {
      t.Frame();
      screen.Frame(advert);
    }
    screen.PressOwn({view::Hit::What::HowToPlayNext});
  }
  g_counting = false;
  EXPECT_EQ(g_allocations, 0);
}

}  // namespace
}  // namespace ft
