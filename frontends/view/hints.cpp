#include "frontends/view/hints.h"

#include "board/trail_prizes.h"

namespace ft::view {

namespace {

// What must hold for a hint to be the right one: every one of its needs.
using Needs = std::uint8_t;
constexpr Needs kNothing = 0;
constexpr Needs kSteps = 1;     // hi-lo steps in hand
constexpr Needs kExchange = 2;  // an exchange dealt
constexpr Needs kAllHeld = 4;   // every reel held already
constexpr Needs kCollect = 8;   // the collect would act (the cash trail pays from step 6,
                                // Shockwave's waits for its start guard)

// A set of states, one bit each.
using States = std::uint64_t;
static_assert(kGameStateCount <= 64);
template <typename... S>
constexpr States Of(S... states) {
  return ((States{1} << static_cast<int>(states)) | ...);
}

struct Hint {
  States states;
  Needs needs;
  std::string_view text;
};

constexpr States kOffers = Of(GameState::Trail1, GameState::Trail2, GameState::Trail3);
constexpr States kRepeats = Of(GameState::WinSeriesRepeat, GameState::ShockwaveRepeat,
                               GameState::VortaneRepeat, GameState::JackpotRepeat);
constexpr States kStops = Of(GameState::Bonus, GameState::BigShot, GameState::CashFlash,
                             GameState::StoppaFruit, GameState::SkillShot);

// For each state that waits for a press, its hints; the first whose need
// holds is shown.
constexpr Hint kHints[] = {
    {Of(GameState::StartScreen), kNothing, "PRESS START TO PLAY"},
    {Of(GameState::GameOver), kNothing, "PRESS START TO PLAY AGAIN"},
    {Of(GameState::Idle), kNothing, "PRESS START TO SPIN"},
    {Of(GameState::IdleHold), kAllHeld, "PRESS START, OR CANCEL THE HOLDS"},
    {Of(GameState::SuperHold), kAllHeld, "PRESS START, OR COLLECT TO CANCEL"},
    {Of(GameState::IdleHold, GameState::SuperHold), kNothing, "HOLD ANY REELS, THEN START"},
    {kOffers, kCollect | kSteps | kExchange, "COLLECT, HI, LO, STEP OR EXCHANGE"},
    {kOffers, kCollect | kSteps, "COLLECT, HI, LO OR STEP"},
    {kOffers, kCollect | kExchange, "COLLECT, HI, LO OR EXCHANGE"},
    {kOffers, kCollect, "COLLECT, OR GAMBLE HI OR LO"},
    {kOffers, kSteps | kExchange, "HI, LO, STEP OR EXCHANGE"},
    {kOffers, kSteps, "HI, LO OR STEP"},
    {kOffers, kExchange, "HI, LO OR EXCHANGE"},
    {kOffers, kNothing, "GAMBLE HI OR LO"},
    {Of(GameState::PickATrail, GameState::SkillShotChoose), kNothing, "PICK A TRAIL WITH ITS HOLD BUTTON"},
    {Of(GameState::Nudges), kNothing, "NUDGE A REEL WITH ITS BUTTON"},
    {Of(GameState::HiddenCash), kNothing, "PICK A REEL WITH ITS BUTTON"},
    {kStops, kNothing, "PRESS START TO STOP"},
    {Of(GameState::ReelSkill), kNothing, "PRESS START TO STOP THE REELS"},
    {Of(GameState::PickAWinChoose), kNothing, "COLLECT IT, OR START TO SPIN AGAIN"},
    {kRepeats, kNothing, "PRESS START ON YES TO PLAY AGAIN"},
    {Of(GameState::Shockwave), kCollect, "COLLECT WHEN THE PRIZE SUITS YOU"},
    {Of(GameState::Vortane), kNothing, "COLLECT WHEN THE PRIZE SUITS YOU"},
};

// The needs are the presses' own guards (Game::WouldAct), so a hint names a
// press only while it would act.
bool AnyExchangeLive(const Game& game) {
  for (int number = 1; number <= 20; ++number) {
    if (game.WouldAct(SwapTrailOperation(number))) return true;
  }
  return false;
}

bool AllHeld(const Game& game) {
  for (int reel = 1; reel <= 3; ++reel) {
    if (game.WouldAct(NudgeReelOperation(reel))) return false;
  }
  return true;
}

bool Holds(Needs needs, const Game& game) {
  if ((needs & kSteps) != 0 && !game.WouldAct(Operation::StepHiLo)) return false;
  if ((needs & kExchange) != 0 && !AnyExchangeLive(game)) return false;
  if ((needs & kAllHeld) != 0 && !AllHeld(game)) return false;
  return (needs & kCollect) == 0 || game.WouldAct(Operation::CollectTrail);
}

// What the hints of the offers and repeats speak of.
struct Subject {
  GameState state;
  std::string_view name;
};
constexpr Subject kSubjects[] = {
    {GameState::Trail1, "FEATURE TRAIL"},       {GameState::Trail2, "CASH TRAIL"},
    {GameState::Trail3, "NUDGE TRAIL"},         {GameState::Bonus, "BONUS"},
    {GameState::BigShot, "BIG SHOT"},           {GameState::JackpotRepeat, "JACKPOT"},
    {GameState::WinSeriesRepeat, "WIN SERIES"}, {GameState::ShockwaveRepeat, "SHOCKWAVE"},
    {GameState::VortaneRepeat, "VORTANE"},
};

}  // namespace

std::string_view FeatureNameOf(GameState s) {
  // Pick A Win and Skill Shot end in a choice that is still theirs.
  if (s == GameState::PickAWinChoose) s = GameState::PickAWin;
  if (s == GameState::SkillShotChoose) s = GameState::SkillShot;
  for (const TrailFeature& f : kTrailFeatures) {
    if (f.start == s || f.running == s) return f.name;
  }
  return {};
}

std::string_view HintSubject(const Game& game) {
  const GameState s = game.shared.gameState;
  if (const std::string_view feature = FeatureNameOf(s); !feature.empty()) return feature;
  for (const Subject& subject : kSubjects) {
    if (subject.state == s) return subject.name;
  }
  return {};
}

std::string_view TrailName(int trail) {
  if (trail < 1 || trail > 3) return {};
  const GameState offer = OfferState(trail);
  for (const Subject& subject : kSubjects) {
    if (subject.state == offer) return subject.name;
  }
  return {};
}

std::string_view HintFor(const Game& game) {
  for (const Hint& h : kHints) {
    if ((h.states & Of(game.shared.gameState)) != 0 && Holds(h.needs, game)) return h.text;
  }
  return {};
}

}  // namespace ft::view
