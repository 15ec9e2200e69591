// The script language: any bytes as a script, run on a headless game. The
// runner must answer with one of its three statuses, and a failure with one
// line that holds no raw control bytes, whatever the script held. A frame
// budget ends scripts that would run for long (frames 4000000000, play).

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>
#include <string_view>

#include "tests/fuzz/game_driver.h"
#include "tools/cli/headless_game.h"
#include "tools/cli/script_runner.h"

namespace {

struct FrameBudgetSpent {};

[[noreturn]] void Fail(const char* what, std::string_view script, const std::string& err) {
  std::fprintf(stderr, "%s\nerror output: %s\nscript:\n%.*s\n", what, err.c_str(),
               static_cast<int>(script.size()), script.data());
  std::abort();
}

bool HoldsControlBytes(std::string_view text) {
  for (char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x20 || byte == 0x7f) return true;
  }
  return false;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view script(reinterpret_cast<const char*>(data), size);
  ft::cli::HeadlessGame run;
  ft::cli::ScriptHost host(run.game, run.platform.random, run.platform.store);
  host.featureMusic = &run.platform.audio.feature_music;
  host.nudgeMusic = &run.platform.audio.nudge_music;
  host.observations.sounds = &run.platform.audio;
  host.observations.events = &run.platform.stats;
  host.observations.log = &run.platform.log;
  host.observations.links = &run.platform.links;
  host.observations.advertsShown = [&run] { return run.platform.adverts.shown; };
  host.storeContents = &run.platform.store;
  std::uint64_t frames = 0;
  host.frame = [&](float seconds) {
    if (frames == ft::fuzz::kMaxFramesPerInput) throw FrameBudgetSpent{};
    ++frames;
    run.platform.clock.dt = seconds;
    run.game.Frame();
  };

  std::ostringstream out, err;
  int status = 0;
  try {
    status = ft::cli::RunScript("fuzz.ft", script, host, out, err);
  } catch (const FrameBudgetSpent&) {
    ft::fuzz::CountCheckedFrames(frames);
    return 0;
  }
  ft::fuzz::CountCheckedFrames(frames);
  const std::string e = err.str();
  if (status != ft::cli::kExitOk && status != ft::cli::kExitExpectationFailed &&
      status != ft::cli::kExitBadScript) {
    Fail("the runner returned a status it does not document", script, e);
  }
  if (status == ft::cli::kExitOk && !e.empty()) Fail("a script that passed wrote an error", script, e);
  if (status != ft::cli::kExitOk) {
    if (e.empty() || e.back() != '\n') Fail("a failure was not reported in one whole line", script, e);
    if (HoldsControlBytes(std::string_view(e).substr(0, e.size() - 1))) {
      Fail("the error line holds raw control bytes or more than one line", script, e);
    }
  }
  return 0;
}
