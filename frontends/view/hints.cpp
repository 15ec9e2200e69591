#include "frontends/view/hints.h"

#include "board/trail_prizes.h"

namespace ft::view {

namespace {

// What must hold for a hint to be the right one.
enum class Need : std::uint8_t {
  Nothing,
  StepsAndExchange,  // hi-lo steps in hand and an exchange dealt
  Steps,             // hi-lo steps in hand
  Exchange,          // an exchange dealt
  AllHeld,           // every reel held already
  CollectOpen,       // the Shockwave's collect is past its start guard
};

// A set of states, one bit each.
using States = std::uint64_t;
static_assert(kGameStateCount <= 64);
template <typename... S>
constexpr States Of(S... states) {
  return ((States{1} << static_cast<int>(states)) | ...);
}

struct Hint {
  States states;
  Need need;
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
    {Of(GameState::StartScreen), Need::Nothing, "PRESS START TO PLAY"},
    {Of(GameState::GameOver), Need::Nothing, "PRESS START TO PLAY AGAIN"},
    {Of(GameState::Idle), Need::Nothing, "PRESS START TO SPIN"},
    {Of(GameState::IdleHold), Need::AllHeld, "PRESS START, OR CANCEL THE HOLDS"},
    {Of(GameState::SuperHold), Need::AllHeld, "PRESS START, OR COLLECT TO CANCEL"},
    {Of(GameState::IdleHold, GameState::SuperHold), Need::Nothing, "HOLD ANY REELS, THEN START"},
    {kOffers, Need::StepsAndExchange, "COLLECT, HI, LO, STEP OR EXCHANGE"},
    {kOffers, Need::Steps, "COLLECT, HI, LO OR STEP"},
    {kOffers, Need::Exchange, "COLLECT, HI, LO OR EXCHANGE"},
    {kOffers, Need::Nothing, "COLLECT, OR GAMBLE HI OR LO"},
    {Of(GameState::PickATrail, GameState::SkillShotChoose), Need::Nothing,
     "PICK A TRAIL WITH ITS HOLD BUTTON"},
    {Of(GameState::Nudges), Need::Nothing, "NUDGE A REEL WITH ITS BUTTON"},
    {Of(GameState::HiddenCash), Need::Nothing, "PICK A REEL WITH ITS BUTTON"},
    {kStops, Need::Nothing, "PRESS START TO STOP"},
    {Of(GameState::ReelSkill), Need::Nothing, "PRESS START TO STOP THE REELS"},
    {Of(GameState::PickAWinChoose), Need::Nothing, "COLLECT IT, OR START TO SPIN AGAIN"},
    {kRepeats, Need::Nothing, "PRESS START ON YES TO PLAY AGAIN"},
    {Of(GameState::Shockwave), Need::CollectOpen, "COLLECT WHEN THE PRIZE SUITS YOU"},
    {Of(GameState::Vortane), Need::Nothing, "COLLECT WHEN THE PRIZE SUITS YOU"},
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

bool Holds(Need need, const Game& game) {
  const bool steps = game.WouldAct(Operation::StepHiLo);
  switch (need) {
    case Need::Nothing:
      return true;
    case Need::StepsAndExchange:
      return steps && AnyExchangeLive(game);
    case Need::Steps:
      return steps;
    case Need::Exchange:
      return AnyExchangeLive(game);
    case Need::AllHeld:
      return AllHeld(game);
    case Need::CollectOpen:
      return game.WouldAct(Operation::CollectTrail);
  }
  return false;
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
    if ((h.states & Of(game.shared.gameState)) != 0 && Holds(h.need, game)) return h.text;
  }
  return {};
}

}  // namespace ft::view
