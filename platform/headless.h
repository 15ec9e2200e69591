#pragma once
// The headless platform: every service records what it was asked to do so
// that tests and tools can read it back. Recording never allocates in a frame
// once the buffers have been reserved at construction.

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "platform/controls.h"
#include "platform/frame_waiter.h"
#include "platform/pcg32.h"
#include "platform/platform.h"

namespace ft {

class HeadlessMusic final : public MusicSource {
 public:
  void Play() override { playing_ = true; }
  void Stop() override { playing_ = false; }
  bool IsPlaying() const override { return playing_; }

 private:
  bool playing_ = false;
};

class HeadlessAudio final : public Audio {
 public:
  HeadlessAudio() { played_.reserve(4096); }
  void PlayOneShot(Clip clip, float x, float y) override;
  MusicSource* FindMusic(std::string_view name) override;

  // The clips played since the last call, oldest first; the record is emptied.
  std::vector<Clip> TakePlayed();
  const std::vector<Clip>& played() const { return played_; }
  void ClearPlayed() { played_.clear(); }
  Vec2 last_position() const { return last_position_; }

  HeadlessMusic feature_music;
  HeadlessMusic nudge_music;

 private:
  std::vector<Clip> played_;
  Vec2 last_position_;
};

// The seeded engine, with an optional queue of values that the next draws
// return instead (for scripts that need a particular outcome). A queued value
// outside the draw's range is not used: the draw falls back to the engine and
// the fault is kept for the caller to report.
class ScriptedRandom final : public RandomSource {
 public:
  struct Fault {
    int value = 0;
    int lo = 0;
    int hi_inclusive = 0;
    int tag = 0;
  };

  explicit ScriptedRandom(std::uint64_t seed = 1) : engine_(seed) { queue_.reserve(256); }
  int Range(int lo, int hi) override;
  RandomPosition Position() const override { return PositionOf(engine_); }
  void SetPosition(const RandomPosition& p) override { SetPositionOf(engine_, p); }

  void Reseed(std::uint64_t seed) { engine_.Seed(seed); }
  // Queues a value; tag is handed back with a fault (the runner passes a line).
  void Queue(int value, int tag = 0);
  void ClearQueue();
  std::size_t queued() const { return queue_.size() - next_; }
  bool has_fault() const { return has_fault_; }
  Fault TakeFault();

 private:
  struct Queued {
    int value;
    int tag;
  };
  Pcg32 engine_;
  std::vector<Queued> queue_;
  std::size_t next_ = 0;
  bool has_fault_ = false;
  Fault fault_;
};

class MemoryStore final : public IntStore {
 public:
  int GetInt(std::string_view key) override;
  void SetInt(std::string_view key, int value) override;
  const std::map<std::string, int, std::less<>>& values() const { return values_; }

 private:
  std::map<std::string, int, std::less<>> values_;
};

class RecordingLog final : public ErrorLog {
 public:
  void Error(std::string_view message) override { lines.emplace_back(message); }
  std::vector<std::string> lines;
};

class RecordingLinks final : public Links {
 public:
  void Open(std::string_view address) override { opened.emplace_back(address); }
  std::vector<std::string> opened;
};

class HeadlessAdverts final : public AdvertService {
 public:
  bool IsInitialized() const override { return initialized; }
  bool IsReady() const override { return ready; }
  void ShowDefault() override { ++shown; }
  bool initialized = true;
  bool ready = true;
  int shown = 0;
};

class RecordingStats final : public UsageStats {
 public:
  struct Entry {
    Text category, action, label;
    std::int64_t value = 0;
  };
  RecordingStats() { events.reserve(1024); }
  void StartRecording() override { ++starts; }
  void Event(std::string_view category, std::string_view action, std::string_view label,
             std::int64_t value) override {
    events.push_back(Entry{Text(category), Text(action), Text(label), value});
  }
  int starts = 0;
  std::vector<Entry> events;
};

// One complete headless platform.
struct HeadlessPlatform {
  HeadlessAudio audio;
  ScriptedRandom random;
  MemoryStore store;
  RecordingLog log;
  RecordingLinks links;
  HeadlessAdverts adverts;
  RecordingStats stats;
  FrameWaiter waiter;

  Platform View() { return Platform{audio, random, store, log, links, adverts, stats, waiter}; }
};

}  // namespace ft
