#pragma once
// The scripted runner: drives a game line by line for the scenario tests, for
// reproducing a bug and for the desktop game's scenes. docs/runner.md
// describes the language.

#include <functional>
#include <iosfwd>
#include <string>
#include <string_view>

#include "game/game.h"
#include "platform/headless.h"

namespace ft::script {

inline constexpr int kExitOk = 0;
inline constexpr int kExitExpectationFailed = 1;
inline constexpr int kExitBadScript = 2;

inline constexpr float kHeadlessFrameSeconds = 0.02f;

// The records a script may read and empty (sounds, events, log, links,
// adverts). A host that keeps no such record leaves it empty, and a script
// that names it is told that it is not available there.
struct ScriptObservations {
  HeadlessAudio* sounds = nullptr;
  RecordingStats* events = nullptr;
  RecordingLog* log = nullptr;
  RecordingLinks* links = nullptr;
  std::function<int()> advertsShown;  // adverts shown so far
};

// A game a script runs against, and the services of its platform that the
// script's commands reach.
struct ScriptHost {
  ScriptHost(Game& g, ScriptedRandom& r, IntStore& s) : game(g), random(r), store(s) {}

  Game& game;
  ScriptedRandom& random;  // seed and draws
  IntStore& store;         // store.KEY
  MusicSource* featureMusic = nullptr;
  MusicSource* nudgeMusic = nullptr;
  // Runs one frame of the game lasting the given seconds.
  std::function<void(float seconds)> frame;
  // The length of a frame when the script names none.
  float frameSeconds = kHeadlessFrameSeconds;
  ScriptObservations observations;
  // When set, dump lists the store's keys from here.
  const MemoryStore* storeContents = nullptr;
  // Called before each frame that `play` runs, for whatever else a player of
  // this host would do (the desktop's player closes the house advert).
  std::function<void()> beforePlayerFrame;
  // Starts a new run of the program that keeps the store's contents and
  // returns its host; without it `restart` is not available.
  std::function<ScriptHost*()> restart;
};

// Runs a script against the host's game. What get and dump print goes to
// out; the one line that explains a failure goes to err, prefixed with
// fileName and the line number. Returns the exit status.
int RunScript(std::string_view fileName, std::string_view text, ScriptHost& host, std::ostream& out,
              std::ostream& err);

// Runs a script as one fresh run of the headless game.
int RunScript(std::string_view fileName, std::string_view text, std::ostream& out, std::ostream& err);

// Reads the file at path ("-" for standard input) and runs it, against the
// host's game or a fresh headless one. A file that cannot be read is reported
// with the system's reason and status 2.
int RunScriptFile(const std::string& path, ScriptHost& host, std::ostream& out, std::ostream& err);
int RunScriptFile(const std::string& path, std::ostream& out, std::ostream& err);

}  // namespace ft::script
