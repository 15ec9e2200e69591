// A lit control is a live control: over whole seeded games, at the moments a
// player would look for something to press, every control the view offers
// is called live exactly when pressing it changes the game, and a control it
// draws lit is one that would act. Whether a press changes the game is found
// out, not asked: the game is copied through a snapshot, pressed and run one
// frame, and every value of it compared with the same frame unpressed.

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "frontends/view/screen_view.h"
#include "game/snapshot.h"
#include "platform/pcg32.h"
#include "players/headless_game.h"
#include "players/player.h"
#include "players/policies.h"

namespace ft::view {
namespace {

// Whole games of each player; together they reach every feature.
constexpr int kGamesEach = 100;
constexpr long long kFrameBound = 200'000;

// What a sampled moment is made of: the state and the halves of the two
// controllers' flashes. Each visit to a state is sampled on its first frame
// and on the first frame of every combination of flash halves it shows.
struct Moment {
  GameState state;
  bool reelLight, boardLight;
  friend auto operator<=>(const Moment&, const Moment&) = default;
};

Moment MomentOf(const Game& g) {
  return {g.shared.gameState, g.reel.flashTimer < g.reel.flashTimerMax / 2,
          g.board.flashTimer < g.board.flashTimerMax / 2};
}

// The twin a press is tried on: the game copied in through a snapshot, so
// that the game being played is never disturbed.
class Trial {
 public:
  // The game's values after one frame of dt from the snapshot, pressing the
  // button of the twin's layout at that index of the entries first (or none).
  // The records the game keeps outside its values are copied in too.
  // Takes the moment to try presses from.
  void Take(script::HeadlessGame& run) {
    std::string reason;
    ASSERT_TRUE(StageSnapshot(WriteSnapshot(run.game), twin_.game, staged_, reason)) << reason;
  }
  std::string After(const MemoryStore& records, float dt, const ControlEntry* entry) {
    // (An absent key reads as 0.)
    for (const auto& [key, value] : twin_.platform.store.values()) {
      if (!records.values().contains(key)) twin_.platform.store.SetInt(key, 0);
    }
    for (const auto& [key, value] : records.values()) twin_.platform.store.SetInt(key, value);
    ApplySnapshot(staged_, twin_.game);
    const std::size_t linksBefore = twin_.platform.links.opened.size();
    if (entry != nullptr) twin_.game.Press(*static_cast<const Button*>(entry->control));
    twin_.game.Frame(dt);
    // Without the game's record, which notes every press, changed or not.
    std::string values;
    WriteSnapshot(twin_.game, values, false);
    // A link opened is the one thing some presses do outside the game.
    values += "links " + std::to_string(twin_.platform.links.opened.size() - linksBefore);
    return values;
  }
  const ScreenLayout& layout() const { return twin_.game.layout; }

 private:
  script::HeadlessGame twin_;
  StagedSnapshot staged_;
};

// The first line in which two games' values differ, for a failure's message.
std::string FirstDifference(const std::string& a, const std::string& b) {
  std::size_t start = 0;
  while (start < a.size() && start < b.size()) {
    const std::size_t endA = a.find('\n', start), endB = b.find('\n', start);
    const std::string lineA = a.substr(start, endA - start), lineB = b.substr(start, endB - start);
    if (lineA != lineB) return "\"" + lineA + "\" unpressed, \"" + lineB + "\" pressed";
    if (endA == std::string::npos || endB == std::string::npos) break;
    start = endA + 1;
  }
  return "none";
}

// Moments that look alike to the view (the same state, the same controls
// offered, called live and held) are tried this many times in all: the
// common ones (an offer, the hold offer) would otherwise take the time that
// the rare features need.
constexpr int kTriesOfALook = 8;

struct Coverage {
  std::set<std::pair<GameState, std::size_t>> live, dead;
  std::map<std::pair<GameState, std::string>, int> looks;
  long long samples = 0, skipped = 0, presses = 0;
};

// The words of a hint that name a control, and the names of the controls
// each may mean: a hint names a control only while one of them is live.
struct HintWord {
  std::string_view word;
  std::vector<std::string_view> controls;  // a name, or the start of names
};
const HintWord kHintWords[] = {
    {"START", {"StartButton"}}, {"COLLECT", {"CollectButton", "BoardCollectButton"}},
    {"HI", {"HiButton"}},       {"LO", {"LoButton"}},
    {"STEP", {"StepButton"}},   {"EXCHANGE", {"Exchange"}},
};

bool HasWord(std::string_view text, std::string_view word) {
  for (std::size_t at = text.find(word); at != std::string_view::npos; at = text.find(word, at + 1)) {
    const auto letter = [&](std::size_t i) { return i < text.size() && text[i] >= 'A' && text[i] <= 'Z'; };
    if ((at == 0 || !letter(at - 1)) && !letter(at + word.size())) return true;
  }
  return false;
}

// The hint as it speaks of the controls, after the name of what it is about.
void CheckHint(std::string_view hint, const std::set<std::string>& live, GameState s,
               const std::string& where) {
  if (const std::size_t colon = hint.find(": "); colon != std::string_view::npos)
    hint.remove_prefix(colon + 2);
  for (const HintWord& w : kHintWords) {
    if (!HasWord(hint, w.word)) continue;
    bool named = false;
    for (const std::string& name : live) {
      for (std::string_view control : w.controls) named = named || name.rfind(control, 0) == 0;
    }
    EXPECT_TRUE(named) << "the hint \"" << hint << "\" names " << w.word << " in \"" << StateName(s) << "\" "
                       << where << ", which would do nothing";
  }
}

// Checks every target the view offers at this moment.
void CheckMoment(script::HeadlessGame& run, ScreenView& view, const HouseAdvert& advert, Trial& trial,
                 float dt, Coverage& cover, const std::string& where) {
  std::vector<ScreenView::Target> targets;
  view.PressableTargets(advert, targets);
  if (targets.empty()) return;
  std::string look;
  for (const ScreenView::Target& t : targets) {
    look += t.button == nullptr ? '-' : t.pressed ? 'p' : t.live ? 'l' : 'd';
    look += std::to_string(static_cast<int>(t.rect.x)) + ",";
  }
  if (++cover.looks[{run.game.shared.gameState, look}] > kTriesOfALook) {
    ++cover.skipped;
    return;
  }
  const std::vector<Item>& items = view.Frame(advert);
  const std::vector<ControlEntry>& entries = run.game.layout.entries();
  trial.Take(run);
  const std::string unpressed = trial.After(run.platform.store, dt, nullptr);
  ++cover.samples;
  std::set<std::string> liveNames;
  for (const ScreenView::Target& t : targets) {
    if (t.button == nullptr) continue;
    std::size_t index = 0;
    while (index < entries.size() && entries[index].control != t.button) ++index;
    ASSERT_LT(index, entries.size());
    const std::string pressed = trial.After(run.platform.store, dt, &trial.layout().entries()[index]);
    const bool changes = pressed != unpressed;
    ++cover.presses;
    const GameState s = run.game.shared.gameState;
    const std::string& name = entries[index].name;
    ASSERT_EQ(t.live, changes) << name << " in \"" << StateName(s) << "\" " << where << ": the view calls it "
                               << (t.live ? "live" : "dead") << "; first difference "
                               << FirstDifference(unpressed, pressed);
    (t.live ? cover.live : cover.dead).insert({s, index});
    if (t.live) liveNames.insert(name);
    // Drawn lit means live, but for the lamps that show a state.
    const bool showsState = s == GameState::JackpotAnim || t.pressed;
    for (const Item& item : items) {
      if (item.kind != ItemKind::Button || item.id != static_cast<int>(2 * index)) continue;
      EXPECT_TRUE(!item.lit || t.live || showsState)
          << name << " drawn lit in \"" << StateName(s) << "\" " << where << " though a press does nothing";
    }
  }
  CheckHint(view.HintShown(), liveNames, run.game.shared.gameState, where);
}

// Plays one whole game, sampling the moments described above.
void PlayAndCheck(script::HeadlessGame& run, script::Player& player, float dt, Coverage& cover,
                  const std::string& game) {
  ScreenView view(run.game);
  HouseAdvert advert;
  advert.ArtLoaded();
  Trial trial;
  std::set<Moment> seen;
  GameState visiting = run.game.shared.gameState;
  const auto check = [&](long long frame) {
    if (::testing::Test::HasFatalFailure()) return;
    const Moment now = MomentOf(run.game);
    if (now.state != visiting) {
      seen.clear();
      visiting = now.state;
    }
    if (!seen.insert(now).second) return;
    CheckMoment(run, view, advert, trial, dt, cover, game + " frame " + std::to_string(frame));
  };
  check(0);
  const script::PlayOutcome outcome = script::PlayUntil(
      run.game, player, script::PlayGoal{GameState::GameOver, kFrameBound}, [&] { run.game.Frame(dt); },
      [&](long long frame) {
        check(frame);
        return !::testing::Test::HasFatalFailure();
      });
  ASSERT_FALSE(::testing::Test::HasFatalFailure());
  ASSERT_TRUE(outcome.reached) << game << ": no game over";
}

TEST(LiveControls, EveryOfferedControlIsLiveExactlyWhenAPressChangesTheGame) {
  Coverage cover;
  for (int g = 0; g < kGamesEach; ++g) {
    const auto seed = static_cast<std::uint64_t>(500 + g);
    {
      script::HeadlessGame run(seed);
      Pcg32Random choices(seed, script::kPlayerStream);
      script::RestlessPlayer player(choices);
      PlayAndCheck(run, player, player.FrameLength(), cover, "restless seed " + std::to_string(seed));
      ASSERT_FALSE(HasFatalFailure());
    }
    {
      script::HeadlessGame run(seed);
      const std::unique_ptr<script::Player> player = script::MakePlayer(script::Policy::Random, seed);
      PlayAndCheck(run, *player, 1.0f / 60, cover, "random policy seed " + std::to_string(seed));
      ASSERT_FALSE(HasFatalFailure());
    }
  }
  std::set<GameState> states;
  for (const auto& [s, control] : cover.live) states.insert(s);
  std::printf(
      "live controls: %lld moments (%lld more that looked alike), %lld presses tried; %zu (state, control) "
      "pairs live and %zu dead, "
      "live ones in %zu states\n",
      cover.samples, cover.skipped, cover.presses, cover.live.size(), cover.dead.size(), states.size());
  std::string reached;
  for (GameState s : states) reached += " " + std::string(StateName(s));
  std::printf("states with a live control:%s\n", reached.c_str());
  // The games reach every state that waits for a press: between games, the
  // idle and hold offers, the three trail offers and the pick of one, the
  // nudges, the bonus reel, Big Shot, the four repeat offers and the eleven
  // states of the features that wait for the player.
  EXPECT_GE(states.size(), 25u);
}

}  // namespace
}  // namespace ft::view
