#include "frontends/desktop/scene_script.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/headless.h"
#include "shell/game.h"

namespace ft::desktop {
namespace {

struct Scene : ::testing::Test {
  Scene() : game(platform.View()) { game.Start(); }

  int Run(const std::string& text) {
    ScriptHost host{game, platform.random, [this](float s) {
                      platform.clock.dt = s;
                      game.Frame();
                      ++frames;
                    }};
    return RunSceneScript("scene.ft", text, host, error);
  }

  HeadlessPlatform platform;
  Game game;
  std::string error;
  int frames = 0;
};

TEST_F(Scene, PressesOperationsAndButtonsAndRunsFrames) {
  EXPECT_EQ(Run("# a spin from the start screen\npress StartButton\nexpect gameState Spinning\nframes 3\n"
                "frame 0.5\nexpect plays 19\n"),
            kScriptOk)
      << error;
  EXPECT_EQ(frames, 4);
  EXPECT_FLOAT_EQ(platform.clock.dt, 0.5f);
}

TEST_F(Scene, UntilRunsFramesUntilTheValueIsReached) {
  EXPECT_EQ(Run("press SpinReels\nuntil gameState Idle 2000\n"), kScriptOk) << error;
  EXPECT_GT(frames, 10);
}

#ifdef FT_HAVE_RUNNER
TEST_F(Scene, PlayLetsTheDemoPlayerFinishAWholeGame) {
  EXPECT_EQ(Run("seed 3\nplay\nexpect gameState GameOver\nexpect plays 0\n"), kScriptOk) << error;
  EXPECT_EQ(platform.store.GetInt("GamesPlayed"), 1);
}
#endif

struct Faulty {
  const char* script;
  int status;
  const char* error;
  friend void PrintTo(const Faulty& f, std::ostream* os) { *os << f.script; }
};

class SceneRefuses : public Scene, public ::testing::WithParamInterface<Faulty> {};

TEST_P(SceneRefuses, WithTheFileAndLineAtFault) {
  EXPECT_EQ(Run(GetParam().script), GetParam().status);
  EXPECT_EQ(error, GetParam().error);
}

INSTANTIATE_TEST_SUITE_P(
    Table, SceneRefuses,
    ::testing::Values(
        Faulty{
            "frame\njump 3\n", kScriptBad,
            "scene.ft:2: unknown command \"jump\" (the desktop game reads seed, draws, frame, frames, press, "
            "until, expect and play)"},
        Faulty{"frames many\n", kScriptBad, "scene.ft:1: \"many\" is not a number of frames"},
        Faulty{"frame -1\n", kScriptBad, "scene.ft:1: \"-1\" is not a number of seconds"},
        Faulty{"press Teleport\n", kScriptBad, "scene.ft:1: unknown operation or button \"Teleport\""},
        Faulty{"seed x\n", kScriptBad, "scene.ft:1: usage: seed N (a whole number, 0 or more)"},
        Faulty{"expect luck 3\n", kScriptBad, "scene.ft:1: unknown name \"luck\""},
        Faulty{"expect plays lots\n", kScriptBad, "scene.ft:1: \"lots\" is not an integer"},
        Faulty{"expect gameState Asleep\n", kScriptBad, "scene.ft:1: \"Asleep\" is not a state name"},
        Faulty{"\n\nexpect gameState Idle\n", kScriptFailed,
               "scene.ft:3: gameState: expected Idle, got StartScreen"},
        Faulty{"until plays 5 3\n", kScriptFailed, "scene.ft:1: plays: expected 5, got 20 after 3 frames"},
        Faulty{"draws 7\npress SpinReels\n", kScriptBad,
               "scene.ft:2: queued draw 7 (queued at line 1) is outside the draw's range 40..49"}));

}  // namespace
}  // namespace ft::desktop
