/*
 * Ties two enums to two constexpr tables, so that an enumerator's numeric value is both its row in
 * the table and its slot in the per-game arrays. Index() gives that number, and the static_asserts
 * stop the build when a row stands out of place. Array lengths come from the tables' row counts,
 * so GameResult and the totals built from it grow with the tables. Totals::Add and
 * PairedTotals::Add read a GameResult slot by slot, and the merges walk the tables to name a total
 * that overflows.
 */
#pragma once
// What the simulator counts in each game: one table of the events it sees
// (offers, features, bonus outcomes, jackpots, repeats, gambles) and one of
// the sources of the bank. Every list, summary, report and shard file walks
// these two tables, so a new event needs one line here and one rule in the
// observer.

#include <array>
#include <cstdint>
#include <string_view>

namespace ft::sim {

// The rows of kEvents keep each group together and in this order, but EventsInOrder compares the
// event field alone, so the group of a new row has to be checked by eye.
enum class Group : std::uint8_t { Offer, Feature, Bonus, Jackpot, Repeat, Gamble };

// The values count up from 0 without gaps because they serve as array indices: FeaturesTrailOffer
// is slot 0 and Boost is slot 15. A new enumerator and its row in kEvents go in at the same
// position, and those after it move up one slot.
enum class Event : std::uint8_t {
  FeaturesTrailOffer,
  CashTrailOffer,
  NudgeTrailOffer,
  PickATrail,
  SpinAWin,
  HiddenCash,
  CashFlash,
  StoppaFruit,
  SuperHold,
  PickAWin,
  ReelSkill,
  SkillShot,
  WinSeries,
  Shockwave,
  Vortane,
  Boost,  // the bonus outcomes, in the bonus reel's order
  SuperBoost,
  NumbersInView,
  DoubleTrail,
  BigShot,
  Respin,
  Stepper,
  Jackpot,
  JackpotRepeatOffer,
  JackpotRepeatTaken,
  ShockwaveRepeatOffer,
  ShockwaveRepeatTaken,
  VortaneRepeatOffer,
  VortaneRepeatTaken,
  WinSeriesRepeatOffer,
  WinSeriesRepeatTaken,
  HiLoWon,
  HiLoLost,
  Exchange,
};

// One row of kEvents. The key also ends the name a merge gives back for an overflowing event
// total, such as "totals.events.jackpot", so changing a key changes that name too.
struct EventInfo {
  Event event;
  Group group;
  std::string_view key;    // JSON and shard files
  std::string_view label;  // summary and report
};

// clang-format off
inline constexpr std::array kEvents = {
    EventInfo{Event::FeaturesTrailOffer, Group::Offer, "features_trail_offer", "features trail offered"},
    EventInfo{Event::CashTrailOffer, Group::Offer, "cash_trail_offer", "cash trail offered"},
    EventInfo{Event::NudgeTrailOffer, Group::Offer, "nudge_trail_offer", "nudge trail offered"},
    EventInfo{Event::PickATrail, Group::Offer, "pick_a_trail", "pick a trail"},
    EventInfo{Event::SpinAWin, Group::Feature, "spin_a_win", "Spin A Win"},
    EventInfo{Event::HiddenCash, Group::Feature, "hidden_cash", "Hidden Cash"},
    EventInfo{Event::CashFlash, Group::Feature, "cash_flash", "Cash Flash"},
    EventInfo{Event::StoppaFruit, Group::Feature, "stoppa_fruit", "Stoppa Fruit"},
    EventInfo{Event::SuperHold, Group::Feature, "super_hold", "Super Hold"},
    EventInfo{Event::PickAWin, Group::Feature, "pick_a_win", "Pick A Win"},
    EventInfo{Event::ReelSkill, Group::Feature, "reel_skill", "Reel Skill"},
    EventInfo{Event::SkillShot, Group::Feature, "skill_shot", "Skill Shot"},
    EventInfo{Event::WinSeries, Group::Feature, "win_series", "Win Series"},
    EventInfo{Event::Shockwave, Group::Feature, "shockwave", "Shockwave"},
    EventInfo{Event::Vortane, Group::Feature, "vortane", "Vortane"},
    EventInfo{Event::Boost, Group::Bonus, "boost", "BOOST"},
    EventInfo{Event::SuperBoost, Group::Bonus, "super_boost", "SUPER BOOST"},
    EventInfo{Event::NumbersInView, Group::Bonus, "numbers_in_view", "NUMBERS IN VIEW"},
    EventInfo{Event::DoubleTrail, Group::Bonus, "double_trail", "DOUBLE TRAIL"},
    EventInfo{Event::BigShot, Group::Bonus, "big_shot", "BIG SHOT"},
    EventInfo{Event::Respin, Group::Bonus, "respin", "RESPIN"},
    EventInfo{Event::Stepper, Group::Bonus, "stepper", "STEPPER"},
    EventInfo{Event::Jackpot, Group::Jackpot, "jackpot", "jackpot"},
    EventInfo{Event::JackpotRepeatOffer, Group::Repeat, "jackpot_repeat_offer", "jackpot repeat offered"},
    EventInfo{Event::JackpotRepeatTaken, Group::Repeat, "jackpot_repeat_taken", "jackpot repeat taken"},
    EventInfo{Event::ShockwaveRepeatOffer, Group::Repeat, "shockwave_repeat_offer", "Shockwave repeat offered"},
    EventInfo{Event::ShockwaveRepeatTaken, Group::Repeat, "shockwave_repeat_taken", "Shockwave repeat taken"},
    EventInfo{Event::VortaneRepeatOffer, Group::Repeat, "vortane_repeat_offer", "Vortane repeat offered"},
    EventInfo{Event::VortaneRepeatTaken, Group::Repeat, "vortane_repeat_taken", "Vortane repeat taken"},
    EventInfo{Event::WinSeriesRepeatOffer, Group::Repeat, "win_series_repeat_offer", "Win Series repeat offered"},
    EventInfo{Event::WinSeriesRepeatTaken, Group::Repeat, "win_series_repeat_taken", "Win Series repeat taken"},
    EventInfo{Event::HiLoWon, Group::Gamble, "hilo_won", "hi-lo call won"},
    EventInfo{Event::HiLoLost, Group::Gamble, "hilo_lost", "hi-lo call lost"},
    EventInfo{Event::Exchange, Group::Gamble, "exchange", "trail exchanged"},
};
// clang-format on
inline constexpr std::size_t kEventCount = kEvents.size();

// Compares each row's event value with the row's own position. With Respin (20) and Stepper (21)
// swapped in the table, row 20 would hold 21 and the result would be false.
constexpr bool EventsInOrder() {
  for (std::size_t i = 0; i < kEventCount; ++i) {
    if (static_cast<std::size_t>(kEvents[i].event) != i) return false;
  }
  return true;
}
static_assert(EventsInOrder(), "the event table lists every event once, in the enum's order");

// A scoped enum does not convert to an integer by itself, hence the cast. The overload for Source
// lets the same call work with either enum.
constexpr std::size_t Index(Event e) { return static_cast<std::size_t>(e); }

// Where the pounds of a bank count-up came from, judged by what started the
// count-up (see the observer).
enum class Source : std::uint8_t { LineWins, CashTrail, CashFeatures, BoardFeatures, Jackpot, Other };

struct SourceInfo {
  Source source;
  std::string_view key;
  std::string_view label;
  std::string_view meaning;
};

// clang-format off
inline constexpr std::array kSources = {
    SourceInfo{Source::LineWins, "line_wins", "line wins",
               "cash trail offers started by a line of three on the reels (spin, nudge, Stepper, Super Hold, "
               "Reel Skill), and Win Series"},
    SourceInfo{Source::CashTrail, "cash_trail", "cash trail",
               "cash trail offers reached by the numbers climbing the trail"},
    SourceInfo{Source::CashFeatures, "cash_features", "cash features",
               "Spin A Win (its line's cash trail offer), Hidden Cash, Cash Flash, Stoppa Fruit, Pick A Win"},
    SourceInfo{Source::BoardFeatures, "board_features", "board features", "Shockwave and Vortane"},
    SourceInfo{Source::Jackpot, "jackpot", "jackpot", "the jackpot's payout"},
    SourceInfo{Source::Other, "other", "other", "any other count-up (none is known)"},
};
// clang-format on
inline constexpr std::size_t kSourceCount = kSources.size();

// The check of EventsInOrder for the sources: LineWins has to be row 0 and Other row 5.
constexpr bool SourcesInOrder() {
  for (std::size_t i = 0; i < kSourceCount; ++i) {
    if (static_cast<std::size_t>(kSources[i].source) != i) return false;
  }
  return true;
}
static_assert(SourcesInOrder(), "the source table lists every source once, in the enum's order");

constexpr std::size_t Index(Source s) { return static_cast<std::size_t>(s); }

// One whole game as the simulator saw it.
struct GameResult {
  // Starts false, so a result that is not marked as ended adds one to Totals::unfinished and
  // nothing else.
  bool ended = false;  // reached game over within the frame bound
  int finalBank = 0;
  std::int64_t frames = 0;
  // Occurrences in the game, not a yes or no: Totals adds the number itself, while PairedTotals
  // looks only at whether it is above 0.
  std::array<std::int32_t, kEventCount> events{};
  // Pounds, added to the run's totals apart from finalBank; neither Add compares the two.
  std::array<std::int64_t, kSourceCount> bankBySource{};
};

}  // namespace ft::sim
