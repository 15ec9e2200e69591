#include "frontends/view/hints.h"

#include <algorithm>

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
constexpr States kStops =
    Of(GameState::BigShot, GameState::CashFlash, GameState::StoppaFruit, GameState::SkillShot);

// For each state that waits for a press, its hints; the first whose need
// holds is shown.
constexpr Hint kHints[] = {
    {Of(GameState::StartScreen), Need::Nothing, "PRESS START TO PLAY"},
    {Of(GameState::GameOver), Need::Nothing, "PRESS START TO PLAY AGAIN"},
    {Of(GameState::Idle), Need::Nothing, "PRESS START TO SPIN"},
    {Of(GameState::IdleHold), Need::AllHeld, "PRESS START, OR CANCEL THE HOLDS"},
    {Of(GameState::SuperHold), Need::AllHeld, "PRESS START, OR COLLECT TO CANCEL"},
    {Of(GameState::IdleHold, GameState::SuperHold), Need::Nothing, "HOLD ANY REELS, THEN START"},
    {kOffers, Need::StepsAndExchange, "COLLECT, GAMBLE HI OR LO, STEP OR EXCHANGE"},
    {kOffers, Need::Steps, "COLLECT, GAMBLE HI OR LO, OR STEP"},
    {kOffers, Need::Exchange, "COLLECT, GAMBLE HI OR LO, OR EXCHANGE"},
    {kOffers, Need::Nothing, "COLLECT, OR GAMBLE HI OR LO"},
    {Of(GameState::PickATrail, GameState::SkillShotChoose), Need::Nothing,
     "PICK A TRAIL WITH ITS HOLD BUTTON"},
    {Of(GameState::Nudges), Need::Nothing, "NUDGE A REEL WITH ITS BUTTON"},
    {Of(GameState::HiddenCash), Need::Nothing, "PICK A REEL WITH ITS BUTTON"},
    {Of(GameState::Bonus), Need::Nothing, "PRESS START TO STOP THE BONUS"},
    {kStops, Need::Nothing, "PRESS START TO STOP"},
    {Of(GameState::ReelSkill), Need::Nothing, "PRESS START TO STOP THE REELS"},
    {Of(GameState::PickAWinChoose), Need::Nothing, "COLLECT TO TAKE IT, OR START TO SPIN AGAIN"},
    {kRepeats, Need::Nothing, "PRESS START ON YES TO PLAY IT AGAIN"},
    {Of(GameState::Shockwave), Need::CollectOpen, "COLLECT WHEN THE PRIZE SUITS YOU"},
    {Of(GameState::Vortane), Need::Nothing, "COLLECT WHEN THE PRIZE SUITS YOU"},
};

bool ExchangeDealt(const TrailControllerScript& board) {
  auto any = [](const std::array<bool, 10>& offers) {
    return std::find(offers.begin(), offers.end(), true) != offers.end();
  };
  return any(board.canExchange1) || any(board.canExchange2);
}

bool AllHeld(const Game& game) {
  const ReelControllerScript& r = game.reel;
  if (game.shared.gameState == GameState::SuperHold) {
    return (r.superHoldHold1 || r.hold1) && (r.superHoldHold2 || r.hold2) && (r.superHoldHold3 || r.hold3);
  }
  return r.hold1 && r.hold2 && r.hold3;
}

bool Holds(Need need, const Game& game) {
  const bool steps = game.shared.steps > 0;
  switch (need) {
    case Need::Nothing:
      return true;
    case Need::StepsAndExchange:
      return steps && ExchangeDealt(game.board);
    case Need::Steps:
      return steps;
    case Need::Exchange:
      return ExchangeDealt(game.board);
    case Need::AllHeld:
      return AllHeld(game);
    case Need::CollectOpen:
      return game.board.shockwaveStartTimer > 1;
  }
  return false;
}

}  // namespace

std::string_view HintFor(const Game& game) {
  for (const Hint& h : kHints) {
    if ((h.states & Of(game.shared.gameState)) != 0 && Holds(h.need, game)) return h.text;
  }
  return {};
}

}  // namespace ft::view
