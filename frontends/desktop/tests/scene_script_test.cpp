// Scene scripts as the desktop game runs them: the runner's language on a
// game the caller owns, at the desktop's 1/60 s frames, with only the
// services that the desktop platform can serve.

#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "frontends/view/fixed_step.h"
#include "game/game.h"
#include "platform/headless.h"
#include "script/script_runner.h"

namespace ft::desktop {
namespace {

// Plays short scripts against one real Game on a headless platform and checks the exit status, the
// printed text and the error text they leave. Run builds a new script host for its call, while the
// game, the platform and the frame counters belong to the fixture and last for the whole test. The
// plain tests run scripts that must succeed and then look at the game or platform directly. The
// table at the end feeds failing scripts through the same Run and compares the complete error
// message.
struct Scene : ::testing::Test {
  Scene() : game(platform.View()) { game.Start(); }

  int Run(const std::string& text) {
    script::ScriptHost host(game, platform.random, platform.store);
    host.featureMusic = &platform.audio.feature_music;
    host.nudgeMusic = &platform.audio.nudge_music;
    // The runner advances the game only through this callback, so the count covers frames from
    // every command.
    host.frame = [this](float s) {
      game.Frame(s);
      ++frames;
    };
    host.frameSeconds = static_cast<float>(view::FixedStep::kStep);
    host.observations.advertsShown = [this] { return platform.adverts.shown; };
    host.beforePlayerFrame = [this] { ++playerFrames; };
    std::ostringstream out, err;
    const int status = script::RunScript("scene.ft", text, host, out, err);
    printed = out.str();
    error = err.str();
    // Dropping the final newline lets the table compare whole messages for equality.
    if (!error.empty() && error.back() == '\n') error.pop_back();
    return status;
  }

  // Must stay declared before game: members are built in this order, and game's constructor takes
  // the platform's view.
  HeadlessPlatform platform;
  Game game;
  std::string printed, error;
  int frames = 0;
  int playerFrames = 0;
};

TEST_F(Scene, PressesOperationsAndButtonsAndRunsFrames) {
  EXPECT_EQ(Run("# a spin from the start screen\npress StartButton\nexpect gameState Spinning\nframes 3\n"
                "frame 0.5\nexpect plays 19\n"),
            script::kExitOk)
      << error;
  EXPECT_EQ(frames, 4);
  // This is the length of the last frame, not a running total, which would be 3/60 + 0.5 = 0.55.
  EXPECT_FLOAT_EQ(game.time.seconds, 0.5f);
}

TEST_F(Scene, FramesLastASixtiethOfASecondUnlessTold) {
  EXPECT_EQ(Run("frame\n"), script::kExitOk) << error;
  EXPECT_FLOAT_EQ(game.time.seconds, 1.0f / 60);
}

TEST_F(Scene, UntilRunsFramesUntilTheValueIsReached) {
  EXPECT_EQ(Run("press SpinReels\nuntil gameState Idle 2000\n"), script::kExitOk) << error;
  // Shows that the wait really ran, rather than finding Idle true at once.
  EXPECT_GT(frames, 10);
}

TEST_F(Scene, EveryNameOfTheRunnerCanBeUsed) {
  EXPECT_EQ(Run("set reel.lcdText.text HELLO\nexpect reel.lcdText.text HELLO\nset music.NudgeMusic playing\n"
                "get board.hiLoNumber\nset store.HighScore 7\nexpect store.HighScore 7\nexpect adverts 0\n"),
            script::kExitOk)
      << error;
  EXPECT_TRUE(platform.audio.nudge_music.IsPlaying());
  // A match at position 0 is a prefix test, leaving the number itself open.
  EXPECT_EQ(printed.rfind("board.hiLoNumber = ", 0), 0u) << printed;
}

TEST_F(Scene, PlayLetsTheDemoPlayerFinishAWholeGame) {
  EXPECT_EQ(Run("seed 3\nplay\nexpect gameState GameOver\nexpect plays 0\n"), script::kExitOk) << error;
  EXPECT_EQ(platform.store.GetInt("GamesPlayed"), 1);
  // Holds because play is the only command here that runs frames, and each is announced to
  // beforePlayerFrame first.
  EXPECT_EQ(playerFrames, frames);
}

struct Faulty {
  const char* script;
  int status;
  const char* error;
  // Lets GoogleTest show the script text when a row fails, instead of the struct's raw bytes.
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
        Faulty{"frame\njump 3\n", script::kExitBadScript, "scene.ft:2: unknown command \"jump\""},
        Faulty{"frames many\n", script::kExitBadScript, "scene.ft:1: \"many\" is not a number of frames"},
        Faulty{"frame -1\n", script::kExitBadScript, "scene.ft:1: \"-1\" is not a number of seconds"},
        Faulty{"press Teleport\n", script::kExitBadScript, "scene.ft:1: unknown operation \"Teleport\""},
        Faulty{"seed x\n", script::kExitBadScript,
               "scene.ft:1: \"x\" is not a seed (a whole number, 0 or more)"},
        Faulty{"expect luck 3\n", script::kExitBadScript, "scene.ft:1: unknown name \"luck\""},
        Faulty{"expect plays lots\n", script::kExitBadScript, "scene.ft:1: plays: \"lots\" is not a number"},
        Faulty{"expect gameState Asleep\n", script::kExitBadScript,
               "scene.ft:1: gameState: \"Asleep\" is not a state name"},
        Faulty{"play Asleep\n", script::kExitBadScript,
               "scene.ft:1: gameState: \"Asleep\" is not a state name"},
        Faulty{"play Idle GameOver\n", script::kExitBadScript, "scene.ft:1: usage: play [STATE]"},
        Faulty{"get sounds\n", script::kExitBadScript, "scene.ft:1: sounds is not available on this host"},
        Faulty{"expect log \"\"\n", script::kExitBadScript, "scene.ft:1: log is not available on this host"},
        Faulty{"restart\n", script::kExitBadScript, "scene.ft:1: restart is not available on this host"},
        Faulty{"\n\nexpect gameState Idle\n", script::kExitExpectationFailed,
               "scene.ft:3: gameState: expected Idle, got StartScreen"},
        Faulty{"until plays 5 3\n", script::kExitExpectationFailed,
               "scene.ft:1: plays: expected 5, got 20 after 3 frames"},
        Faulty{"draws 7\npress SpinReels\n", script::kExitBadScript,
               "scene.ft:2: queued draw 7 (queued at line 1) is outside the draw's range 40..49"}));

}  // namespace
}  // namespace ft::desktop
