// The pulses a phone gives: one for each win line, feature start and jackpot,
// by the game's states as they follow one another, and none with vibration
// off, on a device that cannot vibrate, or for a game resumed mid-feature.

#include "frontends/view/haptics.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/headless.h"
#include "players/headless_game.h"

namespace ft::view {
namespace {

using S = GameState;

// The pulse after each state of `states` in turn.
std::vector<int> Pulses(const std::vector<S>& states, bool vibration = true, bool canVibrate = true) {
  script::HeadlessGame run;
  MemoryStore store;
  SoundSettings settings(store);
  if (!vibration) settings.ToggleVibration();
  settings.SetCanVibrate(canVibrate);
  Haptics haptics;
  std::vector<int> pulses;
  for (S s : states) {
    run.game.shared.gameState = s;
    pulses.push_back(haptics.After(run.game, settings));
  }
  return pulses;
}

TEST(Haptics, PulsesOnceForEachWinFeatureStartAndJackpot) {
  constexpr int W = Haptics::kWinMs, F = Haptics::kFeatureMs, J = Haptics::kJackpotMs;
  struct Case {
    const char* what;
    std::vector<S> states;
    std::vector<int> pulses;
  };
  const Case cases[] = {
      {"a spin that stops on a win, held for frames",
       {S::Idle, S::Spinning, S::Spinning, S::Trail2, S::Trail2, S::AddToBank},
       {0, 0, 0, W, 0, 0}},
      {"a nudge and a won gamble onto a win",
       {S::Nudging2, S::Trail2, S::HiLoSpinning, S::Trail2},
       {0, W, 0, W}},
      {"a spin that adds to the trails", {S::Spinning, S::AddingToTrail, S::Trail1}, {0, 0, 0}},
      {"the cash trail climbed onto its offer, then exchanged to",
       {S::Spinning, S::AddingToTrail, S::Idle, S::Trail2, S::Trail3, S::Trail2},
       {0, 0, 0, 0, 0, 0}},
      {"a feature through its start and its play",
       {S::Trail1, S::SpinAWinStart, S::SpinAWin, S::SpinAWin, S::Idle},
       {0, F, 0, 0, 0}},
      {"a choice that is still the feature's", {S::PickAWinStart, S::PickAWin, S::PickAWinChoose}, {0, 0, 0}},
      {"the jackpot", {S::Trail1, S::JackpotAnim, S::JackpotAnim, S::JackpotRepeat}, {0, J, 0, 0}},
      {"a game resumed in a feature", {S::SpinAWin, S::SpinAWin}, {0, 0}},
  };
  for (const Case& c : cases) EXPECT_EQ(Pulses(c.states), c.pulses) << c.what;
  const std::vector<S> eventful = {S::Spinning, S::Trail2, S::SpinAWinStart, S::JackpotAnim};
  EXPECT_EQ(Pulses(eventful, false), std::vector<int>(4, 0)) << "vibration off";
  EXPECT_EQ(Pulses(eventful, true, false), std::vector<int>(4, 0)) << "a device that cannot vibrate";
}

}  // namespace
}  // namespace ft::view
