// Run files as `simulate merge` reads them: any text is either refused with
// a one-line reason naming its place, or read into totals that agree with
// themselves; a run read is written back and read again as the same run, and
// merging it (alone, and with itself) either refuses in one line or gives a
// run that writes and reads back too.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "tests/fuzz/game_driver.h"
#include "tools/sim/run_file.h"

namespace {

[[noreturn]] void Fail(const char* what, std::string_view detail, std::string_view text) {
  std::fprintf(stderr, "%s: %.*s\nrun file:\n%.*s\n", what, static_cast<int>(detail.size()), detail.data(),
               static_cast<int>(text.size()), text.data());
  std::abort();
}

void ExpectOneLine(const ft::sim::RunRead& read, std::string_view text) {
  if (read.error.empty() || read.error.find('\n') != std::string::npos)
    Fail("a refusal without one line", read.error, text);
}

// A run that was read or merged writes a file that reads back as itself.
void ExpectRoundTrip(const ft::sim::RunTotals& run, std::string_view from) {
  const std::string written = ft::sim::RunFileJson(run).Write();
  const ft::sim::RunRead again = ft::sim::ReadRunFile(written);
  if (!again.ok) Fail("a run's own file was refused", again.error, written);
  if (ft::sim::RunFileJson(again.run).Write() != written)
    Fail("a run did not write back as itself", "", from);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const ft::sim::RunRead read = ft::sim::ReadRunFile(text);
  ft::fuzz::CountAccepted("run files", read.ok);
  if (!read.ok) {
    ExpectOneLine(read, text);
    return 0;
  }
  ExpectRoundTrip(read.run, text);
  for (const std::vector<ft::sim::RunTotals>& runs :
       {std::vector<ft::sim::RunTotals>{read.run}, std::vector<ft::sim::RunTotals>{read.run, read.run}}) {
    const ft::sim::RunRead merged = ft::sim::MergeRuns(runs);
    if (!merged.ok) {
      ExpectOneLine(merged, text);
      continue;
    }
    ExpectRoundTrip(merged.run, text);
  }
  return 0;
}
