/*
 * Turns successive snapshots of a game into counts of events and pounds by source, by comparing
 * the state and the bank with those of the snapshot before. Observe hands a change of state to
 * Changed, which counts the events it stands for and, on entering AddToBank, picks the source
 * being paid; Observe then credits a rise of the bank to that source. The origin of a trail's
 * offer and the source being paid are remembered between calls, since the pounds may arrive later
 * than the change that explains them.
 */
#include "tools/sim/observer.h"

#include <optional>

#include "board/trail_prizes.h"

namespace ft::sim {

namespace {

using S = GameState;

bool OnOffer(GameState s) { return In(s, S::Trail1, S::Trail2, S::Trail3); }

std::optional<Event> OfferOf(GameState s) {
  switch (s) {
    case S::Trail1:
      return Event::FeaturesTrailOffer;
    case S::Trail2:
      return Event::CashTrailOffer;
    case S::Trail3:
      return Event::NudgeTrailOffer;
    default:
      return std::nullopt;
  }
}

// The feature a state starts, in the features trail's order; Pick A Win's
// later spins and Skill Shot's pick are parts of the feature, not new ones.
static_assert(static_cast<int>(Event::Vortane) - static_cast<int>(Event::SpinAWin) ==
                  kTopStep - kFirstOfferStep,
              "the feature events follow the features trail, step 6 to 16");
std::optional<Event> FeatureStartedBy(GameState s) {
  const int step = StepStartedBy(s);
  if (step == 0) return std::nullopt;
  // The first offered step gives SpinAWin and kTopStep gives Vortane, so the events between them
  // must stay in the trail's order; the assertion above checks just the distance between the two
  // ends.
  return static_cast<Event>(static_cast<int>(Event::SpinAWin) + step - kFirstOfferStep);
}

struct RepeatRule {
  GameState offer;
  GameState replay;  // the state a YES leads to
  Event offered;
  Event taken;
};
constexpr RepeatRule kRepeats[] = {
    {S::JackpotRepeat, S::JackpotAnim, Event::JackpotRepeatOffer, Event::JackpotRepeatTaken},
    {S::ShockwaveRepeat, S::Shockwave, Event::ShockwaveRepeatOffer, Event::ShockwaveRepeatTaken},
    {S::VortaneRepeat, S::Vortane, Event::VortaneRepeatOffer, Event::VortaneRepeatTaken},
    {S::WinSeriesRepeat, S::WinSeriesStart, Event::WinSeriesRepeatOffer, Event::WinSeriesRepeatTaken},
};

// States whose line evaluation can put the cash trail on offer.
bool FindsLines(GameState s) {
  return In(s, S::Spinning, S::Nudging1, S::Nudging2, S::Nudging3, S::Stepper, S::SuperHold, S::ReelSkill);
}

}  // namespace

// Starting from the game's present values keeps pounds already in the bank out of the sources.
GameObserver::GameObserver(const Game& game)
    : last_(game.shared.gameState), lastBank_(game.shared.bank), lastBonusType_(game.reel.bonusType) {}

void GameObserver::Observe(const Game& game) {
  const GameState now = game.shared.gameState;
  // This comes before the bank is compared because a change to AddToBank sets paying_, and before
  // lastBonusType_ is refreshed because leaving Bonus is judged by the type last seen inside it.
  if (now != last_) Changed(last_, now);
  last_ = now;
  const int bank = game.shared.bank;
  // A fall takes nothing off a source: a bank going 10, 4, 9 credits 5 at the last step.
  if (bank > lastBank_) result_.bankBySource[Index(paying_)] += bank - lastBank_;
  lastBank_ = bank;
  if (now == S::Bonus) lastBonusType_ = game.reel.bonusType;
}

void GameObserver::Changed(GameState from, GameState to) {
  if (OnOffer(to)) {
    if (from == S::HiLoSpinning) {
      Count(Event::HiLoWon);
    } else if (OnOffer(from)) {
      Count(Event::Exchange);
    } else {
      Count(*OfferOf(to));
      // A Hi-Lo win or an exchange leaves the origin alone, so a cash trail reached through them
      // is still credited to what first put the trail on offer.
      offerOrigin_ = FindsLines(from) ? Origin::Line : from == S::SpinAWin ? Origin::SpinAWin : Origin::Climb;
    }
  } else if (from == S::HiLoSpinning) {
    Count(Event::HiLoLost);
  }
  if (to == S::PickATrail) Count(Event::PickATrail);
  if (const auto feature = FeatureStartedBy(to)) Count(*feature);
  // A YES to the jackpot's repeat leads here too, so a replayed jackpot counts as another Jackpot.
  if (to == S::JackpotAnim) Count(Event::Jackpot);
  if (from == S::Bonus && lastBonusType_ >= 0 && lastBonusType_ <= 6) {
    // Types 0 to 6 map to the seven events from Boost on, so type 2 is the third of them; their
    // order must match the types.
    Count(static_cast<Event>(Index(Event::Boost) + static_cast<std::size_t>(lastBonusType_)));
  }
  for (const RepeatRule& r : kRepeats) {
    if (to == r.offer) Count(r.offered);
    if (from == r.offer && to == r.replay) Count(r.taken);
  }
  if (to == S::AddToBank) {
    switch (from) {
      case S::Trail2:
        paying_ = offerOrigin_ == Origin::Line       ? Source::LineWins
                  : offerOrigin_ == Origin::SpinAWin ? Source::CashFeatures
                                                     : Source::CashTrail;
        break;
      case S::WinSeries:
        paying_ = Source::LineWins;
        break;
      case S::HiddenCash:
      case S::CashFlash:
      case S::StoppaFruit:
      case S::PickAWin:
      case S::PickAWinChoose:
        paying_ = Source::CashFeatures;
        break;
      case S::Shockwave:
      case S::Vortane:
        paying_ = Source::BoardFeatures;
        break;
      case S::JackpotAnim:
        paying_ = Source::Jackpot;
        break;
      default:
        paying_ = Source::Other;
        break;
    }
  }
}

}  // namespace ft::sim
