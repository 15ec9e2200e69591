#include "frontends/view/announcer.h"

#include "frontends/view/hints.h"
#include "reels/strips.h"
#include "shell/text_format.h"

namespace ft::view {

namespace {

bool StartsWith(std::string_view text, std::string_view prefix) {
  return text.substr(0, prefix.size()) == prefix;
}

// The count-up writes its remaining pounds every frame down to £0, and a
// repeat offer flickers between its two answers.
constexpr std::string_view kCountUp = "YOU WIN £";
constexpr std::string_view kRepeatAnswer = "REPEAT:";

bool IsRepeat(GameState s) {
  return In(s, GameState::WinSeriesRepeat, GameState::ShockwaveRepeat, GameState::VortaneRepeat,
            GameState::JackpotRepeat);
}

}  // namespace

void Announcer::Step(const Game& game, const ScreenView& view, float seconds) {
  clock_ += seconds;
  WatchCounters(game, seconds);
  WatchMessage(game, view, seconds);
  WatchResult(game);
  WatchStart(game, view);
  lastState_ = game.shared.gameState;
  if (pendingWeight_ == kNone || clock_ - lastSaid_ < kGapSeconds) return;
  if (pending_.view() != said_.view()) {
    said_ = pending_.view();
    untaken_ = true;
    lastSaid_ = clock_;
  }
  pendingWeight_ = kNone;
}

std::string_view Announcer::Take() {
  if (!untaken_) return {};
  untaken_ = false;
  return said_.view();
}

bool Announcer::Offer(Weight weight, std::string_view line) {
  if (weight < pendingWeight_) return false;
  pending_ = line;
  pendingWeight_ = weight;
  return true;
}

// A feature, an offer or a repeat is told by the hint line, which names it
// and says what to press; while the hint is empty, by its name alone.
void Announcer::WatchStart(const Game& game, const ScreenView& view) {
  const std::string_view subject = HintSubject(game);
  if (subject == subject_.view()) return;
  subject_ = subject;
  if (subject.empty()) return;
  const std::string_view hint = view.HintShown();
  Offer(kStart, StartsWith(hint, subject) ? hint : subject);
}

// The line the reels stopped on, and what it gave: the cash trail for three
// alike, else the steps its numbers add to the three trails.
void Announcer::WatchResult(const Game& game) {
  if (lastState_ != GameState::Spinning || game.shared.gameState == GameState::Spinning) return;
  const ReelControllerScript& r = game.reel;
  MessageBuilder line;
  for (int n = 1; n <= 3; ++n) {
    const float position = n == 1 ? r.reel1Position : n == 2 ? r.reel2Position : r.reel3Position;
    line.Add(n == 1 ? "" : ", ").Add(SymbolName(SymbolAt(n, StripPosition(position) - 1)));
  }
  if (game.shared.gameState == GameState::Trail2) {
    line.Add(": A WIN");
  } else {
    line.Add(": TRAILS +").Add(r.addToTrail1).Add(" +").Add(r.addToTrail2).Add(" +").Add(r.addToTrail3);
  }
  Offer(kResult, line.view());
}

void Announcer::WatchMessage(const Game& game, const ScreenView& view, float seconds) {
  const std::string_view shown = view.MessageShown();
  if (shown != message_.view()) {
    message_ = shown;
    messageStill_ = 0;
    return;
  }
  messageStill_ += seconds;
  if (messageStill_ < kStillSeconds || shown == messageSaid_.view() || shown.empty()) return;
  // The count-up is told by the bank it leaves; the repeat's answer by the
  // choice told at its start; a feature's name by its start.
  if (StartsWith(shown, kCountUp) || StartsWith(shown, kRepeatAnswer) || IsRepeat(game.shared.gameState) ||
      shown == subject_.view()) {
    return;
  }
  if (Offer(kMessage, shown)) messageSaid_ = shown;
}

void Announcer::WatchCounters(const Game& game, float seconds) {
  const ScreenLayout& l = game.layout;
  MessageBuilder both;
  const std::string_view now = both.Add(l.PlaysText.text.view()).Add(", ").Add(l.BankText.text.view()).view();
  if (now != counters_.view()) {
    counters_ = now;
    countersStill_ = 0;
    return;
  }
  countersStill_ += seconds;
  if (countersStill_ < kStillSeconds || now == countersSaid_.view()) return;
  if (Offer(kCounters, now)) countersSaid_ = now;
}

}  // namespace ft::view
