// fruit-trails-cli replay: a record written by simulate --record-game replays
// with status 0; one whose result or checkpoint was changed (and resealed)
// differs, status 1, naming where; one that cannot be read, status 2, with
// the reason. The command is run as a user runs it.

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include "game/snapshot.h"

namespace {

// Runs the command line program through a shell and checks its exit status and what it prints. The
// test has the program write a record, reads it back, makes altered copies with WithWord and
// Resealed, saves them with Write and replays each through Cli. The helpers share one working
// directory and reuse file names in it, so the runs must follow one another.
struct CliRun {
  int status = -1;
  std::string out;  // standard output and standard error, in that order
};

CliRun Cli(const std::string& args) {
  // The pipe carries standard output only, so standard error goes through a file that each run
  // overwrites.
  const std::string err = std::string(FT_WORK_DIR) + "/stderr.txt";
  const std::string command = std::string(FT_CLI) + " " + args + " 2>" + err;
  CliRun run;
  FILE* pipe = popen(command.c_str(), "r");
  // Status stays -1, which matches no status the test expects.
  if (pipe == nullptr) return run;
  char buf[4096];
  std::size_t n = 0;
  while ((n = std::fread(buf, 1, sizeof buf, pipe)) > 0) run.out.append(buf, n);
  // Waits for the program to end, so its error file is complete before it is read below.
  const int raw = pclose(pipe);
  // A program ended by a signal has no exit status and counts as -1, so a crash cannot pass for a
  // refusal.
  run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  std::ifstream e(err);
  std::stringstream text;
  text << e.rdbuf();
  run.out += text.str();
  return run;
}

// A file that cannot be opened reads as empty, which the test rules out before using the record.
std::string Read(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

std::string Write(const std::string& name, const std::string& text) {
  const std::string path = std::string(FT_WORK_DIR) + "/" + name;
  // The temporary stream closes at the end of this statement, so the text is on file before a
  // command reads it.
  std::ofstream(path, std::ios::binary) << text;
  return path;
}

// Needs a text that still has its checksum line: the sum covers everything before that line and is
// put back as 16 hex digits.
std::string Resealed(std::string text) {
  text.erase(text.rfind("checksum "));
  char sum[32];
  std::snprintf(sum, sizeof sum, "checksum %016llx\n", static_cast<unsigned long long>(ft::SnapshotChecksum(text)));
  return text + sum;
}

// Replaces the n-th word (from 0) of the first line that starts with prefix.
std::string WithWord(std::string text, const std::string& prefix, int n, const std::string& word) {
  // The newline in the search means the prefix must belong to a line after the first; the 1 steps
  // over it to the line's start.
  std::size_t at = text.find("\n" + prefix) + 1;
  for (int i = 0; i < n; ++i) at = text.find(' ', at) + 1;
  // Stops at a newline too, so replacing the last word of a line keeps the line break.
  const std::size_t end = text.find_first_of(" \n", at);
  return text.replace(at, end - at, word);
}

TEST(ReplayCommand, ExitsAsTheRecordComesOut) {
  for (const char* policy : {"random", "sensible", "cautious"}) {
    const std::string file = std::string(FT_WORK_DIR) + "/" + policy + ".rec";
    const CliRun made = Cli(std::string("simulate --games 4 --jobs 1 --seed 3 --policy ") + policy +
                         " --record-game 3 --record-file " + file);
    ASSERT_EQ(made.status, 0) << made.out;
    const std::string record = Read(file);
    ASSERT_FALSE(record.empty());

    const CliRun same = Cli("replay " + file + " --check");
    EXPECT_EQ(same.status, 0) << same.out;
    EXPECT_NE(same.out.find("the same as recorded"), std::string::npos) << same.out;

    struct Case {
      std::string what, text;
      int status;
      std::string says;
    };
    // The bank edit appears twice: resealed, it is replayed and differs with status 1; with the
    // old checksum, it is refused with status 2. The line `press 0` is reported as press 1, since
    // the messages count from one.
    const Case cases[] = {
        {"a richer result", Resealed(WithWord(record, "result ", 2, "98765")), 1,
         "differs from the record: the result differs: replayed "},
        {"a changed checkpoint", Resealed(WithWord(record, "press 0 ", 4, "00000000")), 1,
         "differs from the record: press 1 at frame 0 (SpinReels): values hash "},
        {"a changed bank", Resealed(WithWord(record, "press 0 ", 3, "7")), 1,
         "press 1 at frame 0 (SpinReels): bank 0, recorded 7"},
        {"a damaged byte", WithWord(record, "press 0 ", 3, "7"), 2, "the checksum does not match"},
        {"a cut record", record.substr(0, record.size() / 2), 2, "line "},
        {"another build", Resealed(WithWord(record, "build ", 2, "0123456789abcdef")), 2,
         "the record was made by build "},
    };
    for (const Case& c : cases) {
      const CliRun run = Cli("replay " + Write("case.rec", c.text) + " --check");
      EXPECT_EQ(run.status, c.status) << policy << ", " << c.what << ": " << run.out;
      EXPECT_NE(run.out.find(c.says), std::string::npos) << policy << ", " << c.what << ": " << run.out;
    }
  }
  const CliRun missing = Cli(std::string("replay ") + FT_WORK_DIR + "/no-such.rec --check");
  EXPECT_EQ(missing.status, 2);
  EXPECT_NE(missing.out.find("no-such.rec: cannot be read"), std::string::npos) << missing.out;
}

}  // namespace
