#include "tools/cli/simulate_command.h"

#include <unistd.h>

#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <optional>
#include <sstream>
#include <thread>

#include "script/script_values.h"
#include "shell/text_format.h"
#include "tools/sim/report.h"
#include "tools/sim/run_file.h"
#include "tools/sim/simulator.h"
#include "tools/sim/summary.h"

namespace ft::cli {

namespace {

constexpr int kExitStuck = 1;
constexpr int kExitBadInput = 2;
constexpr int kExitInterrupted = 130;

// Ctrl-C asks the running games to stop; a second one ends the program as
// usual. A signal handler can only reach a flag of static lifetime.
std::atomic<bool> gStopRequested{false};
static_assert(std::atomic<bool>::is_always_lock_free);

extern "C" void OnInterrupt(int) {
  gStopRequested.store(true);
  std::signal(SIGINT, SIG_DFL);
}

struct BadInput {
  std::string message;
};

int Fail(const std::string& message) {
  std::cerr << "fruit-trails-cli: simulate: " << ft::EscapeForLine(message) << '\n';
  return kExitBadInput;
}

// An output file written in one piece: the text goes to a fresh file beside
// the target, which then replaces the target, so a failure or a stop never
// leaves half a file. Opened before any game is played, so that an
// unwritable path is reported at once.
class OutputFile {
 public:
  explicit OutputFile(std::string path)
      : path_(std::move(path)), temp_(path_ + ".tmp" + std::to_string(getpid())) {}
  OutputFile(const OutputFile&) = delete;
  OutputFile& operator=(const OutputFile&) = delete;
  ~OutputFile() {
    if (open_) std::remove(temp_.c_str());
  }

  std::optional<std::string> Open() {
    stream_.open(temp_, std::ios::binary | std::ios::trunc);
    if (!stream_) return path_ + ": cannot be written";
    open_ = true;
    return std::nullopt;
  }

  std::optional<std::string> Commit(const std::string& text) {
    stream_ << text;
    stream_.close();
    if (!stream_ || std::rename(temp_.c_str(), path_.c_str()) != 0)
      return path_ + ": could not be written in full";
    open_ = false;
    return std::nullopt;
  }

 private:
  std::string path_;
  std::string temp_;
  std::ofstream stream_;
  bool open_ = false;
};

struct Outputs {
  std::optional<std::string> json;
  std::optional<std::string> report;
  std::optional<std::string> record;
};

// The asked-for files, opened before any game is played.
struct OpenOutputs {
  std::optional<std::string> Open(const Outputs& outputs) {
    if (outputs.json) {
      json.emplace(*outputs.json);
      if (auto e = json->Open()) return e;
    }
    if (outputs.report) {
      report.emplace(*outputs.report);
      if (auto e = report->Open()) return e;
    }
    if (outputs.record) {
      record.emplace(*outputs.record);
      if (auto e = record->Open()) return e;
    }
    return std::nullopt;
  }

  std::optional<OutputFile> json, report, record;
};

// Reads --json FILE and --report FILE; false (with a message) for anything
// else it does not know.
bool TakeOutputOption(const std::vector<std::string>& args, std::size_t& i, Outputs& out,
                      std::string& error) {
  const std::string& a = args[i];
  if (a != "--json" && a != "--report" && a != "--record-file") return false;
  if (i + 1 == args.size() || args[i + 1].empty()) {
    error = a + " needs a FILE";
    return true;
  }
  (a == "--json" ? out.json : a == "--report" ? out.report : out.record) = args[++i];
  return true;
}

std::string FormatSeconds(double s) {
  char buf[32];
  if (s >= 3600) {
    std::snprintf(buf, sizeof buf, "%dh%02dm", static_cast<int>(s / 3600), static_cast<int>(s / 60) % 60);
  } else if (s >= 60) {
    std::snprintf(buf, sizeof buf, "%dm%02ds", static_cast<int>(s / 60), static_cast<int>(s) % 60);
  } else {
    std::snprintf(buf, sizeof buf, "%.0fs", s);
  }
  return buf;
}

// The progress bar, drawn on standard error only when it is a terminal.
class ProgressBar {
 public:
  explicit ProgressBar(std::uint64_t total) : total_(total), start_(std::chrono::steady_clock::now()) {}

  void Show(std::uint64_t done) {
    const double elapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
    const double rate = elapsed > 0 ? static_cast<double>(done) / elapsed : 0;
    const double share = total_ == 0 ? 1 : static_cast<double>(done) / static_cast<double>(total_);
    constexpr int kCells = 30;
    const int filled = static_cast<int>(share * kCells);
    std::string bar(static_cast<std::size_t>(filled), '#');
    bar.resize(kCells, '.');
    const double left = rate > 0 ? static_cast<double>(total_ - done) / rate : 0;
    std::fprintf(stderr, "\r[%s] %5.1f%%  %llu/%llu games  %.0f games/s  %s left   ", bar.c_str(),
                 100 * share, static_cast<unsigned long long>(done), static_cast<unsigned long long>(total_),
                 rate, FormatSeconds(left).c_str());
    std::fflush(stderr);
  }
  void Clear() {
    std::fprintf(stderr, "\r%80s\r", "");
    std::fflush(stderr);
  }

 private:
  std::uint64_t total_;
  std::chrono::steady_clock::time_point start_;
};

// Node.js answers yes for a pipe too, so the web build of the tool never
// draws the bar.
bool StandardErrorIsATerminal() {
#ifdef __EMSCRIPTEN__
  return false;
#else
  return isatty(STDERR_FILENO) == 1;
#endif
}

// Writes the summary to standard output and the asked-for files.
int Finish(const sim::RunTotals& run, OpenOutputs& files) {
  const sim::Summary summary = sim::Summarize(run);
  std::cout << sim::SummaryText(summary) << std::flush;
  if (files.json) {
    if (auto error = files.json->Commit(sim::RunFileJson(run).Write())) return Fail(*error);
  }
  if (files.report) {
    if (auto error = files.report->Commit(sim::ReportHtml(summary, run.totals))) return Fail(*error);
  }
  if (run.partial) return kExitInterrupted;
  return run.totals.unfinished > 0 ? kExitStuck : 0;
}

std::optional<std::uint64_t> WholeNumberAtLeast(const std::string& text, std::uint64_t least) {
  auto v = script::ParseUnsigned(text);
  if (!v || *v < least) return std::nullopt;
  return static_cast<std::uint64_t>(*v);
}

int RunMerge(const std::vector<std::string>& args) {
  Outputs outputs;
  std::vector<std::string> files;
  for (std::size_t i = 0; i < args.size(); ++i) {
    std::string error;
    if (TakeOutputOption(args, i, outputs, error)) {
      if (!error.empty()) return Fail("merge: " + error);
      continue;
    }
    if (args[i].rfind("--", 0) == 0) return Fail("merge: unknown option '" + args[i] + "'");
    files.push_back(args[i]);
  }
  if (files.empty()) return Fail("merge needs at least one FILE");
  std::vector<sim::RunTotals> runs;
  for (const std::string& file : files) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return Fail(file + ": cannot be read");
    std::ostringstream text;
    text << in.rdbuf();
    sim::RunRead read = sim::ReadRunFile(text.str());
    if (!read.ok) return Fail(file + ": damaged run file: " + read.error);
    runs.push_back(std::move(read.run));
  }
  sim::RunRead merged = sim::MergeRuns(runs);
  if (!merged.ok) return Fail("merge: " + merged.error);
  OpenOutputs opened;
  if (auto e = opened.Open(outputs)) return Fail(*e);
  const int status = Finish(merged.run, opened);
  // A merge that is partial only because shards are missing is not an
  // interruption.
  return status == kExitInterrupted ? 0 : status;
}

}  // namespace

std::string SimulateHelp() {
  std::string help =
      "\nsimulate (see docs/simulate.md):\n"
      "  fruit-trails-cli simulate --games N [--policy NAME] [--seed S] [--jobs J]\n"
      "                            [--report FILE.html] [--json FILE] [--shard K/M]\n"
      "      plays N whole games, start screen to game over, a frame every 1/60 s; game i's draws come\n"
      "      from (S, i) alone (S defaults to 1), so the figures never depend on J (default: every core).\n"
      "      --shard K/M plays only the games i with i mod M = K; --json writes the totals to merge.\n"
      "  --record-game I --record-file FILE writes game I of the run as a game record, to watch again or\n"
      "      check with fruit-trails-cli replay FILE --check.\n"
      "  fruit-trails-cli simulate merge FILE... [--json FILE] [--report FILE.html]\n"
      "      combines the --json files of shards into the summary of one run.\n"
      "  Ctrl-C stops at once and prints the summary of the games finished, marked partial (status 130).\n"
      "  policies (default sensible):\n";
  for (const script::PolicyInfo& p : script::kPolicies) {
    help += "    " + std::string(p.name) + ": ";
    // Wrapped at about 100 columns under the name.
    std::size_t column = 6 + p.name.size();
    std::istringstream words{std::string(p.rule)};
    std::string word;
    bool first = true;
    while (words >> word) {
      if (column + word.size() + 1 > 100) {
        help += "\n      ";
        column = 6;
      } else if (!first) {
        help += ' ';
      }
      help += word;
      column += word.size() + 1;
      first = false;
    }
    help += "\n";
  }
  return help;
}

int RunSimulate(const std::vector<std::string>& args) {
  if (!args.empty() && args[0] == "merge") return RunMerge({args.begin() + 1, args.end()});
  sim::SimOptions options;
  options.jobs = std::max(1u, std::thread::hardware_concurrency());
  Outputs outputs;
  bool gamesGiven = false;
  std::optional<std::uint64_t> recordGame;
  for (std::size_t i = 0; i < args.size(); ++i) {
    std::string error;
    if (TakeOutputOption(args, i, outputs, error)) {
      if (!error.empty()) return Fail(error);
      continue;
    }
    const std::string& a = args[i];
    if (a != "--games" && a != "--policy" && a != "--seed" && a != "--jobs" && a != "--shard" &&
        a != "--record-game") {
      return Fail("unknown option '" + a + "'");
    }
    if (i + 1 == args.size()) return Fail(a + " needs a value");
    const std::string& v = args[++i];
    if (a == "--games") {
      auto n = WholeNumberAtLeast(v, 1);
      if (!n) return Fail("--games needs a whole number of 1 or more, not '" + v + "'");
      options.spec.games = *n;
      gamesGiven = true;
    } else if (a == "--policy") {
      auto p = script::ParsePolicy(v);
      if (!p) return Fail("unknown policy '" + v + "' (" + script::PolicyNames() + ")");
      options.spec.policy = *p;
    } else if (a == "--seed") {
      auto s = WholeNumberAtLeast(v, 0);
      if (!s) return Fail("--seed needs a whole number, 0 or more, not '" + v + "'");
      options.spec.seed = *s;
    } else if (a == "--jobs") {
      auto j = WholeNumberAtLeast(v, 1);
      if (!j || *j > 4096) return Fail("--jobs needs a whole number from 1 to 4096, not '" + v + "'");
      options.jobs = static_cast<unsigned>(*j);
    } else if (a == "--record-game") {
      auto g = WholeNumberAtLeast(v, 0);
      if (!g) return Fail("--record-game needs a game number, 0 or more, not '" + v + "'");
      recordGame = *g;
    } else {
      const std::size_t slash = v.find('/');
      auto k = slash == std::string::npos ? std::nullopt : WholeNumberAtLeast(v.substr(0, slash), 0);
      auto m = slash == std::string::npos ? std::nullopt : WholeNumberAtLeast(v.substr(slash + 1), 1);
      if (!k || !m || *k >= *m || *m > UINT32_MAX) {
        return Fail("--shard needs K/M with 0 <= K < M, not '" + v + "'");
      }
      options.spec.shardIndex = static_cast<std::uint32_t>(*k);
      options.spec.shardCount = static_cast<std::uint32_t>(*m);
    }
  }
  if (!gamesGiven) return Fail("--games N is required");
  if (recordGame.has_value() != outputs.record.has_value())
    return Fail("--record-game I and --record-file FILE go together");
  if (recordGame && *recordGame >= options.spec.games)
    return Fail("--record-game " + std::to_string(*recordGame) + " is not a game of the run (0 to " +
                std::to_string(options.spec.games - 1) + ")");

  OpenOutputs opened;
  if (auto e = opened.Open(outputs)) return Fail(*e);

  std::optional<ProgressBar> bar;
  if (StandardErrorIsATerminal()) {
    bar.emplace(options.spec.GamesInShard());
    options.progress = [&](std::uint64_t done) { bar->Show(done); };
  }
  gStopRequested = false;
  options.stop = &gStopRequested;
  auto previous = std::signal(SIGINT, OnInterrupt);
  const sim::RunTotals run = sim::Simulate(options);
  std::signal(SIGINT, previous);
  if (bar) bar->Clear();
  if (recordGame && !run.partial) {
    const std::string record =
        sim::RecordedGame(options.spec.policy, sim::GameSeed(options.spec.seed, *recordGame), options.makeRandom);
    if (record.empty()) return Fail("game " + std::to_string(*recordGame) + " did not end, so it has no record");
    if (auto error = opened.record->Commit(record)) return Fail(*error);
  }
  return Finish(run, opened);
}

}  // namespace ft::cli
