#pragma once
// A machine on services that keep nothing: no sounds, statistics, log lines
// or links are recorded and the store is its own, so game after game can
// run on it without anything growing. The simulator's machines and the
// lookahead's copies for its rollouts are these.

#include <cstdint>
#include <string_view>

#include "game/game.h"
#include "platform/headless.h"

namespace ft::script {

class QuietAudio final : public Audio {
 public:
  void PlayOneShot(Clip, float, float) override {}
  MusicSource* FindMusic(std::string_view name) override {
    if (name == "FeatureMusic") return &featureMusic_;
    if (name == "NudgeMusic") return &nudgeMusic_;
    return nullptr;
  }

 private:
  HeadlessMusic featureMusic_, nudgeMusic_;
};

class QuietStats final : public UsageStats {
 public:
  void StartRecording() override {}
  void Event(std::string_view, std::string_view, std::string_view, std::int64_t) override {}
};

class QuietLog final : public ErrorLog {
 public:
  void Error(std::string_view) override {}
};

class QuietLinks final : public Links {
 public:
  void Open(std::string_view) override {}
};

// A fresh machine, as the screen starts one, with an empty store and the
// recorder off. The services are declared before the game that refers to
// them, so that they outlive it.
struct QuietMachine {
  explicit QuietMachine(RandomSource& random)
      : game(Platform{audio, random, store, log, links, adverts, stats, waiter}) {
    game.recorder.enabled = false;
    game.Start();
  }
  QuietAudio audio;
  MemoryStore store;
  QuietLog log;
  QuietLinks links;
  HeadlessAdverts adverts;
  QuietStats stats;
  FrameWaiter waiter;
  Game game;
};

}  // namespace ft::script
