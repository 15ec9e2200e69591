// Converts between the game targets' inputs and scenario scripts:
//   fuzz_inputs seeds OUT_DIR SCRIPT...   writes OUT_DIR/play/NAME,
//                                         OUT_DIR/operations/NAME,
//                                         OUT_DIR/snapshot/NAME and
//                                         OUT_DIR/record/NAME per script
//   fuzz_inputs script play|operations FILE
//                                         prints an input as a script

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "game/snapshot.h"
#include "players/headless_game.h"
#include "players/player.h"
#include "script/script_runner.h"
#include "tests/fuzz/game_driver.h"

namespace {

// Turns scenario scripts into seed files for the fuzz targets, and turns an input back into a
// script. For seeds, each script is encoded directly for the two game targets and also run in a
// headless game, once to save the state it leaves and once to save the record of its game. For
// printing, a GameDriver decodes the bytes and writes them out as script text. Failures are told
// on standard error and become exit status 2.
bool ReadFile(const char* path, std::string& text) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  std::stringstream s;
  s << in.rdbuf();
  text = s.str();
  return true;
}

// A failed open also shows up in the check after the write, because a stream that failed to open
// stays failed.
bool WriteBytes(const std::filesystem::path& path, std::string_view bytes) {
  std::ofstream file(path, std::ios::binary);
  file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  if (!file) std::cerr << path.string() << ": cannot be written\n";
  return static_cast<bool>(file);
}

// The game as the script leaves it, saved without its checksum line, which
// the snapshot target adds itself.
std::string SnapshotBodyAfter(const std::string& script) {
  ft::script::HeadlessGame run;
  // The host works on this run's own game, random source and store, and the frame callback holds a
  // reference to run, so run must outlive the host.
  ft::script::ScriptHost host(run.game, run.platform.random, run.platform.store);
  host.frame = [&run](float seconds) { run.game.Frame(seconds); };
  std::ostringstream out, err;
  // The script's output and result are not looked at; the snapshot is taken of whatever state the
  // game is in afterwards.
  ft::script::RunScript("seed", script, host, out, err);
  std::string text = ft::WriteSnapshot(run.game);
  // Searching from the last but one character skips the final newline and finds the one before the
  // last line. "a\nchecksum 1\n" has 13 characters, the search from 11 finds 1, and erasing from 2
  // leaves "a\n".
  text.erase(text.rfind('\n', text.size() - 2) + 1);
  return text;
}

// The record of the game the script leaves, played on to game over by the
// demo player, without its checksum line, which the record target adds
// itself; empty when the script began no game.
std::string RecordBodyAfter(const std::string& script) {
  ft::script::HeadlessGame run;
  ft::script::ScriptHost host(run.game, run.platform.random, run.platform.store);
  host.frame = [&run](float seconds) { run.game.Frame(seconds); };
  std::ostringstream out, err;
  ft::script::RunScript("seed", script, host, out, err);
  if (run.game.recorder.phase() == ft::GameRecorder::Phase::Idle) return {};
  // A game still under way is played to its end first; one that already ended during the script
  // goes straight to Finished.
  if (run.game.recorder.phase() == ft::GameRecorder::Phase::Recording)
    ft::script::PlayDemo(run.game, ft::script::kHeadlessFrameSeconds);
  std::string text(run.game.recorder.Finished());
  if (!text.empty()) text.erase(text.rfind('\n', text.size() - 2) + 1);
  return text;
}

// Stops at the first failure and leaves the files already written in place. Files are named by the
// script's stem alone, so two scripts with the same stem in different folders overwrite each
// other's seeds.
int WriteSeeds(const std::filesystem::path& out, int count, char** scripts) {
  for (int i = 0; i < count; ++i) {
    std::string text;
    if (!ReadFile(scripts[i], text)) {
      std::cerr << scripts[i] << ": cannot be read\n";
      return 2;
    }
    const std::string stem = std::filesystem::path(scripts[i]).stem().string();
    // The same script is encoded once for each reach, since the two targets read their inputs with
    // different ones.
    for (const auto& [folder, reach] :
         {std::pair{"play", ft::fuzz::Reach::Player}, std::pair{"operations", ft::fuzz::Reach::Internal}}) {
      std::filesystem::create_directories(out / folder);
      const auto bytes = ft::fuzz::EncodeScript(text, reach);
      if (!WriteBytes(out / folder / stem, {reinterpret_cast<const char*>(bytes.data()), bytes.size()}))
        return 2;
    }
    std::filesystem::create_directories(out / "snapshot");
    if (!WriteBytes(out / "snapshot" / stem, SnapshotBodyAfter(text))) return 2;
    std::filesystem::create_directories(out / "record");
    const std::string record = RecordBodyAfter(text);
    // An empty record means there is no game to replay, so no file is written and the script still
    // counts as done.
    if (!record.empty() && !WriteBytes(out / "record" / stem, record)) return 2;
  }
  return 0;
}

int PrintScript(std::string_view target, const char* path) {
  // Checked before the file is read, so that further down whatever is not play must be operations.
  if (target != "play" && target != "operations") {
    std::cerr << "the target is play or operations\n";
    return 2;
  }
  std::string text;
  if (!ReadFile(path, text)) {
    std::cerr << path << ": cannot be read\n";
    return 2;
  }
  const std::vector<std::uint8_t> bytes(text.begin(), text.end());
  const ft::fuzz::GameDriver driver(target == "play" ? ft::fuzz::Reach::Player : ft::fuzz::Reach::Internal,
                                    bytes);
  // Passing the number of decoded actions asks for the script of the whole input.
  std::cout << driver.Script(driver.input().actions.size());
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  // Without arguments the mode is empty, matches neither command and falls through to the usage
  // text.
  const std::string_view mode = argc > 1 ? argv[1] : "";
  // Needs at least one script: `seeds out a b` has argc 5, so 2 scripts are taken from argv + 3.
  if (mode == "seeds" && argc >= 4) return WriteSeeds(argv[2], argc - 3, argv + 3);
  if (mode == "script" && argc == 4) return PrintScript(argv[2], argv[3]);
  std::cerr << "usage: fuzz_inputs seeds OUT_DIR SCRIPT...\n"
               "       fuzz_inputs script play|operations FILE\n";
  return 2;
}
