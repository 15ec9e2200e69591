#pragma once
// What the steps of the trails award, each in one table: the feature that
// each step of the features trail starts (read by the collect, by the flash of
// the running feature's lamp and by the step captions), the cash of each step
// of the cash trail, and the nudges of each step of the nudge trail (read by
// the nudge award and by the captions).

#include <array>
#include <string_view>

#include "reels/strips.h"
#include "shell/game_state.h"

namespace ft {

// Trails are offered from step 6; step 16 is the top of every trail.
inline constexpr int kFirstOfferStep = 6;
inline constexpr int kTopStep = 16;

struct TrailFeature {
  GameState start;    // what collecting the step sets
  GameState running;  // the state in which the feature plays, its lamp flashing
  std::string_view name;
};

// The features trail, steps 6 to 16.
inline constexpr std::array<TrailFeature, kTopStep - kFirstOfferStep + 1> kTrailFeatures = {{
    {GameState::SpinAWinStart, GameState::SpinAWin, "SPIN A WIN"},
    {GameState::HiddenCash, GameState::HiddenCash, "HIDDEN CASH"},
    {GameState::CashFlash, GameState::CashFlash, "CASH FLASH"},
    {GameState::StoppaFruit, GameState::StoppaFruit, "STOPPA FRUIT"},
    {GameState::SuperHold, GameState::SuperHold, "SUPER HOLD"},
    {GameState::PickAWinStart, GameState::PickAWin, "PICK A WIN"},
    {GameState::ReelSkill, GameState::ReelSkill, "REEL SKILL"},
    {GameState::SkillShot, GameState::SkillShot, "SKILL SHOT"},
    {GameState::WinSeriesStart, GameState::WinSeries, "WIN SERIES"},
    {GameState::Shockwave, GameState::Shockwave, "SHOCKWAVE"},
    {GameState::Vortane, GameState::Vortane, "VORTANE"},
}};

// The feature of a features-trail step, or null below step 6 or above 16.
constexpr const TrailFeature* FeatureOfStep(int step) {
  if (step < kFirstOfferStep || step > kTopStep) return nullptr;
  return &kTrailFeatures[static_cast<std::size_t>(step - kFirstOfferStep)];
}

// The features-trail step whose feature starts in state s, or 0.
constexpr int StepStartedBy(GameState s) {
  for (int step = kFirstOfferStep; step <= kTopStep; ++step) {
    if (FeatureOfStep(step)->start == s) return step;
  }
  return 0;
}

// The features-trail step whose feature plays in state s, or 0. The frame
// step asks every frame, so the answer is looked up, not searched for.
inline constexpr auto kStepOfRunningFeature = [] {
  std::array<int, kGameStateCount> steps{};
  for (int step = kFirstOfferStep; step <= kTopStep; ++step) {
    steps[static_cast<std::size_t>(FeatureOfStep(step)->running)] = step;
  }
  return steps;
}();
constexpr int StepOfRunningFeature(GameState s) {
  const auto index = static_cast<std::size_t>(s);
  return index < kStepOfRunningFeature.size() ? kStepOfRunningFeature[index] : 0;
}

// Cash by step 6 to 15: the value of the symbol whose line of three starts
// the cash trail at that step (Shockwave and Vortane pay these too). On the
// cash trail itself step 15, like step 16, is the jackpot's.
inline constexpr int kCashJackpotStep = 15;
// What the jackpot pays, at the end of its light show.
inline constexpr int kJackpotCash = 100;
constexpr int CashOfStep(int step) {
  return step >= kFirstOfferStep && step <= kCashJackpotStep
             ? kSymbolValue[static_cast<std::size_t>(step - 5)]
             : 0;
}

// The nudge trail's nudges by step 6 to 15; its step 16 is the jackpot.
inline constexpr std::array<int, 10> kTrailNudges = {2, 4, 6, 8, 10, 12, 14, 16, 18, 99};
constexpr int NudgesOfStep(int step) {
  return step >= kFirstOfferStep && step < kTopStep
             ? kTrailNudges[static_cast<std::size_t>(step - kFirstOfferStep)]
             : 0;
}

// The most nudges held at once: the nudge trail's award replaces what is left.
inline constexpr int kMostNudges = [] {
  int most = 0;
  for (int n : kTrailNudges) most = n > most ? n : most;
  return most;
}();

// The most a bank count-up holds: Vortane pays three steps at once, and
// no step pays more than the best symbol's value (the jackpot no more).
inline constexpr int kMostCountedUp = 3 * kSymbolValue.back();
static_assert(kJackpotCash <= kMostCountedUp, "the jackpot is counted up like any prize");

// The hi-lo number runs from 1 to 12.
inline constexpr int kHiLoLeast = 1;
inline constexpr int kHiLoMost = 12;

// The hi-lo step table: what a step turns the number shown into, a shuffle
// of 1 to 12 (the gamble steps by it; a player who knows it steps by it).
// Any other number stays as it is.
constexpr int HiLoNumberAfterStep(int number) {
  constexpr int kAfterStep[kHiLoMost + 1] = {0, 6, 7, 11, 10, 12, 8, 9, 2, 5, 1, 4, 3};
  return number >= kHiLoLeast && number <= kHiLoMost ? kAfterStep[number] : number;
}

}  // namespace ft
