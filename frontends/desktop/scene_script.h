#pragma once
// Scene scripts for the desktop game: a few lines that put the machine into a
// scene before a picture is taken, or play a whole game. The words are those
// of the command-line runner's scripts, as far as a game on the desktop
// platform can follow them:
//
//   # a comment              seed N               draws V1 V2 ...
//   frame [DT]               frames N [DT]        press OP | press BUTTON
//   until NAME VALUE [MAX]   expect NAME VALUE    play [STATE]
//
// NAME is gameState or one of the shared values (plays, bank, trail1 ...).
// A frame lasts 1/60 s unless DT says otherwise. `play` lets the demo player
// press what a player would until the machine reaches STATE (GameOver by
// default, after at least one spin).

#include <functional>
#include <string>
#include <string_view>

#include "frontends/desktop/house_advert.h"
#include "platform/headless.h"
#include "shell/game.h"

namespace ft::desktop {

inline constexpr int kScriptOk = 0;
inline constexpr int kScriptFailed = 1;  // an expectation did not hold
inline constexpr int kScriptBad = 2;     // a line the reader cannot follow

struct ScriptHost {
  Game& game;
  ScriptedRandom& random;
  std::function<void(float seconds)> frame;  // runs one frame of the game
  HouseAdvert* advert = nullptr;             // closed by the demo player once it may be
};

// Runs the script; on anything but kScriptOk, error is one line naming the
// file and line at fault.
int RunSceneScript(std::string_view fileName, std::string_view text, ScriptHost& host, std::string& error);

// Reads the file and runs it; a file that cannot be read is kScriptBad.
int RunSceneScriptFile(const std::string& path, ScriptHost& host, std::string& error);

// The demo player's choice, pressed after it has watched a state for a while.
class AutoPlayer {
 public:
  explicit AutoPlayer(int thinkFrames = 25) : thinkFrames_(thinkFrames) {}
  // Call before each frame. The player also closes the house advert, when
  // there is one, as soon as it may be closed.
  void BeforeFrame(Game& game, HouseAdvert* advert = nullptr);

 private:
  int thinkFrames_;
  int watchedFrames_ = 0;
  GameState watched_ = GameState::StartScreen;
};

}  // namespace ft::desktop
