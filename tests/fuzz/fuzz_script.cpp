// The script language: any bytes as a script, run on a headless game. The
// runner must answer with one of its three statuses, and a failure with one
// line that holds no raw control bytes nor broken UTF-8, whatever the script
// held. A frame
// budget ends scripts that would run for long (frames 4000000000, play).
// Scripts that save or load are left alone: they would write and read
// whatever files the bytes name (the snapshot target reads snapshots).

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>
#include <string_view>

#include "players/headless_game.h"
#include "script/script_runner.h"
#include "script/script_values.h"
#include "shell/text_format.h"
#include "tests/fuzz/game_driver.h"

namespace {

struct FrameBudgetSpent {};

[[noreturn]] void Fail(const char* what, std::string_view script, const std::string& err) {
  std::fprintf(stderr, "%s\nerror output: %s\nscript:\n%.*s\n", what, err.c_str(),
               static_cast<int>(script.size()), script.data());
  std::abort();
}

bool NamesFiles(std::string_view script) {
  std::size_t start = 0;
  while (start < script.size()) {
    std::size_t end = script.find('\n', start);
    if (end == std::string_view::npos) end = script.size();
    const auto command =
        ft::script::SplitFirstWord(ft::script::Trim(script.substr(start, end - start))).first;
    if (command == "save" || command == "load") return true;
    start = end + 1;
  }
  return false;
}

// True when some byte of the line would reach a terminal raw: a control
// byte, or a broken or control UTF-8 character.
bool HoldsRawBytes(std::string_view line) { return ft::EscapeForLine(line) != line; }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view script(reinterpret_cast<const char*>(data), size);
  if (NamesFiles(script)) return -1;  // not added to the corpus
  ft::script::HeadlessGame run;
  ft::script::ScriptHost host(run.game, run.platform.random, run.platform.store);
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
    run.game.Frame(seconds);
  };

  std::ostringstream out, err;
  int status = 0;
  try {
    status = ft::script::RunScript("fuzz.ft", script, host, out, err);
  } catch (const FrameBudgetSpent&) {
    ft::fuzz::CountCheckedFrames(frames);
    return 0;
  }
  ft::fuzz::CountCheckedFrames(frames);
  const std::string e = err.str();
  if (status != ft::script::kExitOk && status != ft::script::kExitExpectationFailed &&
      status != ft::script::kExitBadScript) {
    Fail("the runner returned a status it does not document", script, e);
  }
  if (status == ft::script::kExitOk && !e.empty()) Fail("a script that passed wrote an error", script, e);
  if (status != ft::script::kExitOk) {
    if (e.empty() || e.back() != '\n') Fail("a failure was not reported in one whole line", script, e);
    if (HoldsRawBytes(std::string_view(e).substr(0, e.size() - 1))) {
      Fail("the error line holds raw control bytes or more than one line", script, e);
    }
  }
  return 0;
}
