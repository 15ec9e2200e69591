#pragma once
// The narrow contract between the game and whatever runs it. The game logic
// reaches the outside world only through these interfaces; a headless set
// (headless.h) serves tests and tools, and each front end brings real ones.

#include <array>
#include <cstdint>
#include <iterator>
#include <string_view>

namespace ft {

// The one-shot clips of the sound bank, each once, in the bank's order. The
// enum, the count, the bank's calls and its operations (BlipSound, ...) are
// all made from this list; whatever follows X is handed on to each X.
#define FT_CLIPS(X, ...)    \
  X(Blip, __VA_ARGS__)      \
  X(Bonus, __VA_ARGS__)     \
  X(Cancel, __VA_ARGS__)    \
  X(GameOver, __VA_ARGS__)  \
  X(Hold, __VA_ARGS__)      \
  X(Jackpot, __VA_ARGS__)   \
  X(Nudges, __VA_ARGS__)    \
  X(Reel, __VA_ARGS__)      \
  X(TrailHeld, __VA_ARGS__) \
  X(WinCash, __VA_ARGS__)   \
  X(Pick, __VA_ARGS__)      \
  X(Vortane, __VA_ARGS__)   \
  X(Exchange, __VA_ARGS__)  \
  X(Lose, __VA_ARGS__)      \
  X(Yes, __VA_ARGS__)       \
  X(AddToBank, __VA_ARGS__) \
  X(Step, __VA_ARGS__)

enum class Clip : std::uint8_t {
#define FT_CLIP_ENUMERATOR(clip, ...) clip,
  FT_CLIPS(FT_CLIP_ENUMERATOR)
#undef FT_CLIP_ENUMERATOR
};
// Every clip, in the bank's order.
inline constexpr Clip kClips[] = {
#define FT_CLIP_VALUE(clip, ...) Clip::clip,
    FT_CLIPS(FT_CLIP_VALUE)
#undef FT_CLIP_VALUE
};
inline constexpr int kClipCount = static_cast<int>(std::size(kClips));

// A looping music source on the screen, found by its object name.
class MusicSource {
 public:
  virtual ~MusicSource() = default;
  virtual void Play() = 0;
  virtual void Stop() = 0;
  virtual bool IsPlaying() const = 0;
};

class Audio {
 public:
  virtual ~Audio() = default;
  // Plays a clip once, to the end, overlapping whatever else is playing.
  virtual void PlayOneShot(Clip clip, float x, float y) = 0;
  // The music source of that name ("FeatureMusic", "NudgeMusic"), or null.
  virtual MusicSource* FindMusic(std::string_view name) = 0;
};

// The music sources a screen may have, by object name.
inline constexpr std::array<std::string_view, 2> kMusicNames = {"FeatureMusic", "NudgeMusic"};

// Starts or stops the music source of that name, where the screen has one.
inline void PlayMusic(Audio& audio, std::string_view name) {
  if (MusicSource* m = audio.FindMusic(name)) m->Play();
}
inline void StopMusic(Audio& audio, std::string_view name) {
  if (MusicSource* m = audio.FindMusic(name)) m->Stop();
}

// The elapsed seconds of the frame being run. The host hands them to the
// game's frame (Game::Frame); every frame step reads them from here.
struct FrameTime {
  float seconds = 0;
};

// The position of a random engine: a saved game keeps it, so that a resumed
// game draws exactly what the interrupted one would have drawn.
struct RandomPosition {
  std::uint64_t state = 0;
  std::uint64_t inc = 1;
};

class RandomSource {
 public:
  virtual ~RandomSource() = default;
  // A uniform integer with lo included and hi excluded.
  virtual int Range(int lo, int hi) = 0;
  virtual RandomPosition Position() const = 0;
  virtual void SetPosition(const RandomPosition& position) = 0;
};

// Persistent integers by key; an absent key reads 0. Several copies of the
// game may share one store, so a record that each copy changes is changed in
// one step on the store (AddToInt, RaiseInt), never read and written back.
class IntStore {
 public:
  virtual ~IntStore() = default;
  virtual int GetInt(std::string_view key) = 0;
  virtual void SetInt(std::string_view key, int value) = 0;
  // Adds delta to the stored value; returns the value after, as far as this
  // copy of the game knows it.
  virtual int AddToInt(std::string_view key, int delta) {
    const long long sum = static_cast<long long>(GetInt(key)) + delta;
    const int value = sum > INT32_MAX ? INT32_MAX : sum < INT32_MIN ? INT32_MIN : static_cast<int>(sum);
    SetInt(key, value);
    return value;
  }
  // Stores value where it is greater than the stored one; returns the larger.
  virtual int RaiseInt(std::string_view key, int value) {
    const int stored = GetInt(key);
    if (value <= stored) return stored;
    SetInt(key, value);
    return value;
  }
  // The changes made between BeginChanges and EndChanges reach the store
  // together or not at all. The pairs nest: the outermost pair counts.
  virtual void BeginChanges() {}
  virtual void EndChanges() {}
};

// Brackets the changes of one moment, such as the end of a game.
class StoreChanges {
 public:
  explicit StoreChanges(IntStore& store) : store_(store) { store_.BeginChanges(); }
  ~StoreChanges() { store_.EndChanges(); }
  StoreChanges(const StoreChanges&) = delete;
  StoreChanges& operator=(const StoreChanges&) = delete;

 private:
  IntStore& store_;
};

class ErrorLog {
 public:
  virtual ~ErrorLog() = default;
  virtual void Error(std::string_view message) = 0;
};

class Links {
 public:
  virtual ~Links() = default;
  virtual void Open(std::string_view address) = 0;
};

class AdvertService {
 public:
  virtual ~AdvertService() = default;
  virtual bool IsInitialized() const = 0;
  virtual bool IsReady() const = 0;
  virtual void ShowDefault() = 0;
};

class UsageStats {
 public:
  virtual ~UsageStats() = default;
  virtual void StartRecording() = 0;
  virtual void Event(std::string_view category, std::string_view action, std::string_view label,
                     std::int64_t value) = 0;
};

// A routine that waits: Resume returns the seconds to wait before it is
// resumed again, or a negative number when it has finished.
class Routine {
 public:
  virtual ~Routine() = default;
  virtual float Resume() = 0;
};

// One place of a waiter: the routine waiting there (null when free) and the
// seconds before it resumes. Places are resumed in order.
struct WaitingSlot {
  Routine* routine = nullptr;
  float left = 0;
};
inline constexpr int kWaitingSlots = 8;
using WaitingSlots = std::array<WaitingSlot, kWaitingSlots>;

// Runs waiting routines in later frames.
class Waiter {
 public:
  virtual ~Waiter() = default;
  virtual void Start(Routine& routine) = 0;
  // Called once per frame by the game with the frame's seconds.
  virtual void Advance(float dt) = 0;
  // Every place, free or taken, so that a saved game keeps who waits where.
  virtual WaitingSlots Slots() const = 0;
  virtual void SetSlots(const WaitingSlots& slots) = 0;
};

// Everything a game instance is handed by its host.
struct Platform {
  Audio& audio;
  RandomSource& random;
  IntStore& store;
  ErrorLog& log;
  Links& links;
  AdvertService& adverts;
  UsageStats& stats;
  Waiter& waiter;
};

}  // namespace ft
