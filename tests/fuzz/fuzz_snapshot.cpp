// Saved games as a resumed game reads them: any text, given the checksum it
// would need, is either refused with a one-line reason, leaving the game as
// it was, or taken whole; a game taken from it saves the same text again and
// plays on without a crash or a sanitizer finding, whatever values it holds.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "game/snapshot.h"
#include "players/headless_game.h"
#include "tests/fuzz/game_driver.h"

namespace {

constexpr int kFramesAfterLoad = 300;
constexpr int kFramesPerPress = 25;

[[noreturn]] void Fail(const char* what, std::string_view detail, std::string_view text) {
  std::fprintf(stderr, "%s: %.*s\nsnapshot:\n%.*s\n", what, static_cast<int>(detail.size()), detail.data(),
               static_cast<int>(text.size()), text.data());
  std::abort();
}

// The body with the checksum line it needs, so that the reading gets past
// the checksum to everything the body holds.
std::string WithChecksum(std::string_view body) {
  std::string text(body);
  if (text.empty() || text.back() != '\n') text += '\n';
  char line[32];
  std::snprintf(line, sizeof line, "checksum %016llx\n",
                static_cast<unsigned long long>(ft::SnapshotChecksum(text)));
  return text + line;
}

// Presses the machine's buttons in turn between frames, as a player might.
std::uint64_t PlayOn(ft::Game& game) {
  ft::ScreenLayout& l = game.layout;
  const ft::Button* buttons[] = {&l.StartButton, &l.Hold1Button,   &l.Hold2Button,
                                 &l.Hold3Button, &l.CollectButton, &l.HiButton,
                                 &l.LoButton,    &l.StepButton,    &l.BoardCollectButton};
  std::size_t next = 0;
  for (int frame = 0; frame < kFramesAfterLoad; ++frame) {
    if (frame % kFramesPerPress == 0) game.Press(*buttons[next++ % std::size(buttons)]);
    game.Frame(0.02f);
  }
  return kFramesAfterLoad;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text = WithChecksum(std::string_view(reinterpret_cast<const char*>(data), size));
  ft::script::HeadlessGame run;
  const std::string before = ft::WriteSnapshot(run.game);
  std::string reason;
  if (!ft::ReadSnapshot(text, run.game, reason)) {
    if (reason.empty() || reason.find('\n') != std::string::npos)
      Fail("a refusal without one line", reason, text);
    if (ft::WriteSnapshot(run.game) != before) Fail("a refused snapshot changed the game", reason, text);
    return 0;
  }
  const std::string saved = ft::WriteSnapshot(run.game);
  ft::script::HeadlessGame again;
  if (!ft::ReadSnapshot(saved, again.game, reason)) Fail("a game's own snapshot was refused", reason, saved);
  if (ft::WriteSnapshot(again.game) != saved) Fail("a snapshot did not save again as itself", "", saved);
  ft::fuzz::CountCheckedFrames(PlayOn(run.game));
  return 0;
}
