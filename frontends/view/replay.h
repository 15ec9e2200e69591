#pragma once
// Watching a finished game again, in any front end. The game is
// deterministic, so its record (game/game_record.h) plays it again frame for
// frame on the player's own machine: the game in progress is put aside whole
// (its snapshot), the record's start state is put in, the record's presses
// are made at their frames and shown as they happen, and afterwards the game
// in progress is put back exactly as it was.
//
// A replay touches nothing the player keeps. The host builds its game on
// ReplayServices, which, while a replay plays, send the game's records to a
// scratch store that starts empty each time (as the command line's replay
// plays) and keep the adverts, the links and the usage statistics from
// hearing of it; the sound stays the host's, so the replay is heard only
// when the player's sound is on. The host itself keeps its saved game and
// its recall as they were while a replay is watched (watching() says when),
// and shows the result card only for its own games.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "frontends/view/draw_list.h"
#include "frontends/view/recall.h"
#include "frontends/view/screen_view.h"
#include "game/game.h"
#include "game/game_record.h"
#include "platform/platform.h"
#include "platform/text_keys.h"

namespace ft::view {

class ReplayServices {
 public:
  explicit ReplayServices(const Platform& host);
  ReplayServices(const ReplayServices&) = delete;
  ReplayServices& operator=(const ReplayServices&) = delete;

  // The services to build the host's game on.
  Platform View();
  bool replaying() const { return replaying_; }

 private:
  friend class Replay;
  // A replay begins (with a fresh scratch store) or ends.
  void SetReplaying(bool replaying);

  class Store final : public IntStore {
   public:
    explicit Store(ReplayServices& s) : s_(s) {}
    int GetInt(std::string_view key) override;
    void SetInt(std::string_view key, int value) override;
    int AddToInt(std::string_view key, int delta) override;
    int RaiseInt(std::string_view key, int value) override;
    void BeginChanges() override;
    void EndChanges() override;

   private:
    ReplayServices& s_;
  };
  class Adverts final : public AdvertService {
   public:
    explicit Adverts(ReplayServices& s) : s_(s) {}
    bool IsInitialized() const override { return s_.host_.adverts.IsInitialized(); }
    bool IsReady() const override { return s_.host_.adverts.IsReady(); }
    void ShowDefault() override;

   private:
    ReplayServices& s_;
  };
  class Links final : public ft::Links {
   public:
    explicit Links(ReplayServices& s) : s_(s) {}
    void Open(std::string_view address) override;

   private:
    ReplayServices& s_;
  };
  class Stats final : public UsageStats {
   public:
    explicit Stats(ReplayServices& s) : s_(s) {}
    void StartRecording() override;
    void Event(std::string_view category, std::string_view action, std::string_view label,
               std::int64_t value) override;

   private:
    ReplayServices& s_;
  };

  Platform host_;
  bool replaying_ = false;
  TextMap scratch_;
  Store store_{*this};
  Adverts adverts_{*this};
  Links links_{*this};
  Stats stats_{*this};
};

class Replay {
 public:
  // The speeds the player may watch at, in times the game's own 60 steps a
  // second; every state runs at them, since no one's timing counts in a
  // replay.
  static constexpr double kSpeeds[] = {1, 2, 4};
  // How long the end stays on the screen before the game in progress comes
  // back (steps of the host's clock at 60 a second), unless a press ends it.
  static constexpr int kEndSteps = 4 * 60;
  // How long the banner names the press just made.
  static constexpr int kPressSteps = 30;

  // Starts watching a record on the host's game (built on services): the
  // game in progress is put aside and the record's start state put in.
  // fastPlay starts the replay at the second speed. A record that cannot be
  // replayed here (unreadable, unfinished, from another build) leaves the
  // game as it was, and false comes back with one line saying why.
  bool Begin(std::string_view record, Game& game, ReplayServices& services, bool fastPlay, std::string& line);

  // True from Begin until the game in progress is back.
  bool watching() const { return phase_ != Phase::Off; }
  // The replay has come to its end (the record's game over, or a difference
  // from the record) and shows it.
  bool ended() const { return phase_ == Phase::Ended; }
  // The host's clock asks this before each step: the replay's speed.
  double speed() const { return phase_ == Phase::Playing ? kSpeeds[speedIndex_] : 1; }
  // One step of the host's clock: the presses due are made (and shown on
  // view), then one frame of the record runs; once ended, the end is shown
  // for kEndSteps and then the game in progress is put back. The step that
  // ends the replay reports a difference on the view's status line.
  void Step(Game& game, ScreenView& view);
  // Ends the replay at once and puts the game in progress back (Escape, a
  // host that closes mid-replay).
  void Stop(Game& game);
  // The next speed, round to the first.
  void Faster();

  // The banner's one line: "REPLAY 2x", with the press just made, or at the
  // end what the replay came to.
  std::string_view line() const { return line_; }
  // True when the replay came out as its record: over at the record's
  // frame, with every checkpoint and the result the same.
  bool agreed() const { return agreed_; }
  // What the replay came to (its final bank), once ended.
  const std::optional<RecordResult>& result() const { return result_; }

  // A press at a point while watching: the banner's FASTER and STOP, and a
  // press anywhere once the replay has ended, which brings the game back.
  // Every press is the replay's while it is watched: the machine under it
  // takes none.
  void TakePress(float x, float y, Game& game, const ScreenView& view);
  // Where the banner's two buttons stand on this screen.
  Rect FasterButton(const ScreenView& view) const;
  Rect StopButton(const ScreenView& view) const;
  // The banner's buttons, for a front end that lists them (as the recall's).
  using Target = RecallPanels::Target;
  void Targets(const ScreenView& view, std::vector<Target>& out) const;
  // Adds the banner's items over the frame (valid until the next call).
  void AddItems(const ScreenView& view, std::vector<Item>& items);

 private:
  enum class Phase : std::uint8_t { Off, Playing, Ended };

  // Shows the presses due in the next frame; true when one was named.
  bool ShowPressesDue(Game& game, ScreenView& view);
  void End(Game& game, ScreenView& view);
  void WriteLine();
  void Restore(Game& game);

  Phase phase_ = Phase::Off;
  ParsedRecord record_;
  RecordReplay replay_;
  ReplayServices* services_ = nullptr;
  std::string aside_;  // the game in progress's snapshot
  bool recorderWasOn_ = true;
  std::size_t nextShown_ = 0;
  std::size_t speedIndex_ = 0;
  int endSteps_ = 0;
  int pressSteps_ = 0;
  std::string pressName_;
  std::string line_;
  std::string speedCaption_;
  bool agreed_ = false;
  std::optional<RecordResult> result_;
  std::vector<ScreenView::Target> scratchTargets_;
};

}  // namespace ft::view
