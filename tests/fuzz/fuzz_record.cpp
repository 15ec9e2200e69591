// Game records as `replay` reads them: any text, made out as this build's
// and given the checksum it would need (so that the reading gets past both to
// everything the record holds), is either refused with a one-line reason or
// replayed to its end, agreeing or naming what differs, without a crash or a
// sanitizer finding.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "game/game_record.h"
#include "game/snapshot.h"
#include "players/headless_game.h"
#include "tests/fuzz/game_driver.h"

namespace {

// As fuzz_play and the others: no input plays longer.
constexpr long long kMostFrames = 20'000;

[[noreturn]] void Fail(const char* what, std::string_view detail, std::string_view text) {
  std::fprintf(stderr, "%s: %.*s\nrecord:\n%.*s\n", what, static_cast<int>(detail.size()), detail.data(),
               static_cast<int>(text.size()), text.data());
  std::abort();
}

void ExpectOneLine(std::string_view reason, std::string_view text) {
  if (reason.empty() || reason.find('\n') != std::string_view::npos)
    Fail("a refusal without one line", reason, text);
}

// The input with this build's identity in its second line and the checksum
// line it needs at its end.
std::string AsThisBuild(std::string_view input) {
  std::string text(input);
  const std::size_t second = text.find('\n');
  if (second != std::string::npos && text.compare(second + 1, 6, "build ") == 0) {
    const std::size_t end = text.find('\n', second + 1);
    text.replace(second + 1, (end == std::string::npos ? text.size() : end) - second - 1,
                 "build " + std::string(ft::GameVersion()) + " " + std::string(ft::CoreSourcesHash()));
  }
  if (text.empty() || text.back() != '\n') text += '\n';
  char line[32];
  std::snprintf(line, sizeof line, "checksum %016llx\n",
                static_cast<unsigned long long>(ft::SnapshotChecksum(text)));
  return text + line;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  ft::ParsedRecord record;
  std::string reason;
  // As a saved game holds the record of a game still being played.
  if (!ft::ReadRecord(input, record, reason, true)) ExpectOneLine(reason, input);

  const std::string text = AsThisBuild(input);
  const bool taken = ft::ReadRecord(text, record, reason);
  ft::fuzz::CountAccepted("records", taken);
  if (!taken) {
    ExpectOneLine(reason, text);
    return 0;
  }
  if (!record.SameBuild()) Fail("a record made out as this build's is another's", record.coreHash, text);
  if (record.result->frames > kMostFrames) return 0;
  ft::script::HeadlessGame run;
  ft::RecordReplay replay;
  if (!replay.Begin(record, run.game, reason)) {
    ExpectOneLine(reason, text);
    return 0;
  }
  replay.Finish(run.game);
  if (!replay.over()) Fail("a replay that did not end", "", text);
  if (!replay.Agrees(run.game)) ExpectOneLine(replay.Disagreement(run.game), text);
  ft::fuzz::CountCheckedFrames(replay.frames());
  return 0;
}
