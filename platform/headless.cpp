/*
 * Keeps played clips, queued draws and stored integers in memory, so a test can script a game's
 * draws and read back the results.
 */
#include "platform/headless.h"

namespace ft {

void HeadlessAudio::PlayOneShot(Clip clip, float x, float y) {
  played_.push_back(clip);
  last_position_ = {x, y};
}

MusicSource* HeadlessAudio::FindMusic(std::string_view name) {
  if (name == "FeatureMusic") return &feature_music;
  if (name == "NudgeMusic") return &nudge_music;
  return nullptr;
}

std::vector<Clip> HeadlessAudio::TakePlayed() {
  // Copied, not moved, so played_ keeps its reserved buffer.
  std::vector<Clip> out = played_;
  played_.clear();
  return out;
}

int ScriptedRandom::Range(int lo, int hi) {
  if (next_ < queue_.size()) {
    // A queued value is spent even when out of range: 6 for Range(0, 6) leaves a fault with
    // hi_inclusive 5, and the engine draws instead.
    Queued q = queue_[next_++];
    if (next_ == queue_.size()) ClearQueue();
    if (q.value >= lo && q.value < hi) return q.value;
    // The first fault stays until TakeFault; later ones are not recorded.
    if (!has_fault_) {
      has_fault_ = true;
      fault_ = Fault{q.value, lo, hi - 1, q.tag};
    }
  }
  return engine_.Range(lo, hi);
}

void ScriptedRandom::Queue(int value, int tag) { queue_.push_back(Queued{value, tag}); }

void ScriptedRandom::ClearQueue() {
  queue_.clear();
  next_ = 0;
}

ScriptedRandom::Fault ScriptedRandom::TakeFault() {
  has_fault_ = false;
  return fault_;
}

int MemoryStore::GetInt(std::string_view key) {
  // Looked up without inserting, so reading an absent key leaves values() unchanged.
  auto it = values_.find(key);
  return it == values_.end() ? 0 : it->second;
}

void MemoryStore::SetInt(std::string_view key, int value) {
  auto it = values_.find(key);
  if (it == values_.end()) {
    values_.emplace(std::string(key), value);
  } else {
    it->second = value;
  }
}

}  // namespace ft
