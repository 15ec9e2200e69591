/*
 * Runs whole-game simulations from the command line in three forms: one policy's run, several
 * policies on the same games, and the merging of files written by earlier shards. Each form reads
 * all its arguments first, gathering refusals in options::Arguments, and stops there if one was
 * made. The forms that play games open their output files before the first game and hand the
 * simulator a pointer to gStopRequested, which the SIGINT handler raises. At the end a finishing
 * function prints the figures, puts the files in place and picks the exit status.
 */
#include "tools/cli/simulate_command.h"

#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <iostream>
#include <optional>
#include <sstream>
#include <thread>

#include "script/files.h"
#include "shell/text_format.h"
#include "tools/options/options.h"
#include "tools/sim/compare.h"
#include "tools/sim/report.h"
#include "tools/sim/run_file.h"
#include "tools/sim/simulator.h"
#include "tools/sim/summary.h"

namespace ft::cli {

namespace {

constexpr int kExitStuck = 1;
constexpr int kExitBadInput = 2;
// The shell's usual status for a program ended by SIGINT: 128 plus signal number 2.
constexpr int kExitInterrupted = 130;

// Ctrl-C asks the running games to stop; a second one ends the program as
// usual. A signal handler can only reach a flag of static lifetime.
std::atomic<bool> gStopRequested{false};
// Only a lock-free atomic may be touched from a signal handler. One built on a lock could deadlock
// if the signal arrived while the interrupted thread held it.
static_assert(std::atomic<bool>::is_always_lock_free);

// The handler removes itself after the first signal, which is what lets the second Ctrl-C end the
// program even if the games are slow to stop. The code that installs it must therefore install it
// afresh for each run.
extern "C" void OnInterrupt(int) {
  gStopRequested.store(true);
  std::signal(SIGINT, SIG_DFL);
}

// The run code asks for these options by their spelling, so a name changed here must be changed in
// RunSimulate and the readers it calls as well.
constexpr options::Option kSimulateOptions[] = {
    {"--games", "N", "how many games the run has (required)"},
    {"--policy", "NAME",
     "who plays (default sensible; the policies are below), with changed rules\n"
     "as NAME+RULE=V+... if wanted"},
    {"--param", "RULE=V,...",
     "change rules of the policy (the rules are below): --param features=12,steps=yes"},
    {"--rollouts", "R", "the lookahead's rollouts of each choice, 1 to 4096 (default 8)"},
    {"--base", "NAME",
     "the policy that plays the lookahead's rollouts, with rules as NAME+RULE=V+...\n"
     "if wanted (default climber+odds=6)"},
    {"--seed", "S", "the run's seed, a whole number (default 1)"},
    {"--jobs", "J", "threads, 1 to 4096 (default: every core)"},
    {"--games-per-machine", "K",
     "play K games in a row on each machine (default 1: each game a fresh machine)"},
    {"--shard", "K/M",
     "play only the machines m with m mod M = K (0 <= K < M; machine m is game m at K = 1)"},
    {"--json", "FILE", "write the run file: the summary and the totals to merge"},
    {"--report", "FILE.html", "write the report, one self-contained page"},
    {"--record-game", "I", "with --record-file: game I of the run (0 for the first) ..."},
    {"--record-file", "FILE", "... written as a game record, to check with fruit-trails-cli replay"},
};

constexpr options::Command kSimulate{
    "fruit-trails-cli",
    "simulate",
    "--games N [options]",
    "  plays N whole games, start screen to game over, a frame every 1/60 s; game i's draws come\n"
    "  from (S, i) alone, so the figures never depend on J. Ctrl-C stops at once and prints the\n"
    "  summary of the games finished, marked partial (status 130). See docs/simulate.md.\n",
    kSimulateOptions,
    ""};

constexpr options::Option kMergeOptions[] = {
    {"--json", "FILE", "write the merged run file"},
    {"--report", "FILE.html", "write the report of the merged run"},
};

constexpr options::Command kMerge{
    "fruit-trails-cli",  "simulate merge",
    "FILE... [options]", "  combines the --json files of shards into the summary of one run\n",
    kMergeOptions,       "FILE"};

// Several rows repeat those of simulate because both commands pass through the same readers,
// ReadLookahead, ReadShard and OutputsOf. A range changed in a reader has to be changed in both
// help texts.
constexpr options::Option kCompareOptions[] = {
    {"--policies", "A,B,...",
     "the policies to compare, two or more, the first the one the others are set against;\n"
     "each a NAME or NAME+RULE=V+... (sensible,sensible+features=12)"},
    {"--games", "N", "how many games each policy plays (required)"},
    {"--rollouts", "R", "the lookahead's rollouts of each choice, 1 to 4096 (default 8)"},
    {"--base", "NAME",
     "the policy that plays the lookahead's rollouts, with rules as NAME+RULE=V+...\n"
     "if wanted (default climber+odds=6)"},
    {"--seed", "S", "the run's seed, a whole number (default 1)"},
    {"--jobs", "J", "threads, 1 to 4096 (default: every core)"},
    {"--games-per-machine", "K", "play K games in a row on each machine (default 1)"},
    {"--shard", "K/M", "play only the machines m with m mod M = K (0 <= K < M)"},
    {"--json", "FILE", "write the comparison's run file, to merge with its other shards"},
    {"--report", "FILE.html", "write the comparison as one self-contained page"},
};

constexpr options::Command kCompare{
    "fruit-trails-cli",
    "simulate compare",
    "--policies A,B,... --games N [options]",
    "  plays the same N games (game i of every policy from the same seed) under each policy and\n"
    "  reports each policy's figures and, for every policy after the first, the paired difference\n"
    "  from the first game by game, with its interval. See docs/simulate.md.\n",
    kCompareOptions,
    ""};

// The command line as it was given, words with spaces or quotes quoted, for
// the run file and the report, so that a figure can be made again.
std::string CommandText(std::string_view command, std::span<const std::string> args) {
  std::string text = "fruit-trails-cli " + std::string(command);
  for (const std::string& a : args) {
    // An empty word counts as not plain: without quotes it would disappear from the line, and the
    // command could not be given again as it was.
    const bool plain = !a.empty() && a.find_first_of(" \t'\"\\$`") == std::string::npos;
    text += ' ';
    if (plain) {
      text += a;
      continue;
    }
    text += '\'';
    // Nothing can be escaped inside single quotes, so a quote closes the string, adds an escaped
    // quote and opens a new string: it's becomes 'it'\''s'.
    for (char c : a) text += c == '\'' ? std::string("'\\''") : std::string(1, c);
    text += '\'';
  }
  return ft::EscapeForLine(text);
}

// A problem other than the command line itself: a file, a run file.
int Fail(const options::Command& command, const std::string& message) {
  std::cerr << options::LinePrefix(command) << ft::EscapeForLine(message) << '\n';
  return kExitBadInput;
}

// An empty member means that the option was not given. Open then makes no writer for it, and
// Commit passes over it.
struct Outputs {
  std::optional<std::string> json;
  std::optional<std::string> report;
};

// The asked-for files, opened before any game is played so that an
// unwritable path is reported at once, and written whole or not at all
// (script/files.h): both texts are written before either is put in place,
// so a failure of one leaves neither.
struct OpenOutputs {
  // Returns the first failure as text ready for Fail, or nothing when every requested file is
  // open. The pairs hold pointers, so emplace fills this object's own members and not copies.
  std::optional<std::string> Open(const Outputs& outputs) {
    for (auto [path, file] : {std::pair{&outputs.json, &json}, std::pair{&outputs.report, &report}}) {
      if (!*path) continue;
      file->emplace(**path);
      if (auto e = (*file)->Open()) return **path + ": cannot be written: " + *e;
    }
    return std::nullopt;
  }

  // Expects Open to have succeeded. The text for a file that was not asked for is ignored, so
  // callers pass an empty string in its place.
  std::optional<std::string> Commit(const std::string& jsonText, const std::string& reportText) {
    for (auto [file, text] : {std::pair{&json, &jsonText}, std::pair{&report, &reportText}}) {
      if (!*file) continue;
      if (auto e = (*file)->Write(*text)) return (*file)->path() + ": could not be written in full: " + *e;
    }
    for (std::optional<script::WholeFileWriter>* file : {&json, &report}) {
      if (!*file) continue;
      if (auto e = (*file)->Commit()) return (*file)->path() + ": could not be put in place: " + *e;
    }
    return std::nullopt;
  }

  // Whether these are filled also tells Finish and FinishCompare which texts are worth building.
  std::optional<script::WholeFileWriter> json, report;
};

// --json and --report, refused when they name one file: one would overwrite
// the other.
Outputs OutputsOf(options::Arguments& a) {
  Outputs outputs;
  if (auto v = a.Value("--json")) outputs.json = std::string(*v);
  if (auto v = a.Value("--report")) outputs.report = std::string(*v);
  if (outputs.json && outputs.report && script::SameFile(*outputs.json, *outputs.report)) {
    a.Refuse("--json and --report name the same file " + options::Quoted(*outputs.report));
  }
  return outputs;
}

// Shows the two largest units and cuts off the rest: 3725 seconds give 1h02m and 125 give 2m05s.
// Below a minute the value is rounded, so 59.6 shows as 60s.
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
  // The clock starts here, so the bar should be made just before the games begin; time spent
  // earlier would lower the rate it shows. The steady clock is not moved by changes to the
  // system's time.
  explicit ProgressBar(std::uint64_t total) : total_(total), start_(std::chrono::steady_clock::now()) {}

  void Show(std::uint64_t done) {
    const double elapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
    // The rate is the average since the start, not the recent speed. With 250 of 1000 games done
    // after 5 seconds it is 50 games/s, the share is 0.25, 7 of the 30 cells are filled (7.5 cut
    // down) and 750 / 50 gives 15s left.
    const double rate = elapsed > 0 ? static_cast<double>(done) / elapsed : 0;
    // A total of zero counts as complete, which avoids dividing zero by zero.
    const double share = total_ == 0 ? 1 : static_cast<double>(done) / static_cast<double>(total_);
    constexpr int kCells = 30;
    const int filled = static_cast<int>(share * kCells);
    std::string bar(static_cast<std::size_t>(filled), '#');
    bar.resize(kCells, '.');
    // Until the first game is done the rate is zero and no estimate is possible, so the time left
    // shows as 0s.
    const double left = rate > 0 ? static_cast<double>(total_ - done) / rate : 0;
    // The carriage return draws each state over the last one, and the trailing spaces cover what a
    // slightly longer line left behind.
    std::fprintf(stderr, "\r[%s] %5.1f%%  %llu/%llu games  %.0f games/s  %s left   ", bar.c_str(),
                 100 * share, static_cast<unsigned long long>(done), static_cast<unsigned long long>(total_),
                 rate, FormatSeconds(left).c_str());
    std::fflush(stderr);
  }
  void Clear() {
    // Pads an empty string to 80 columns to blank the bar, then returns to the left edge, where
    // the next output begins.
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
int Finish(const options::Command& command, const sim::RunTotals& run, OpenOutputs& files) {
  const sim::Summary summary = sim::Summarize(run);
  // Printed and flushed before the files are committed, so the figures of a long run are still
  // shown when a file cannot be written.
  std::cout << sim::SummaryText(summary) << std::flush;
  const std::string json = files.json ? sim::RunFileJson(run).Write() : "";
  const std::string report = files.report ? sim::ReportHtml(summary, run.totals) : "";
  if (auto error = files.Commit(json, report)) return Fail(command, *error);
  // Tested before the unfinished games, so an interrupted run gives 130 even if one of its games
  // also failed to end.
  if (run.partial) return kExitInterrupted;
  return run.totals.unfinished > 0 ? kExitStuck : 0;
}

// The comparison's figures to standard output and the asked-for files.
int FinishCompare(const options::Command& command, const sim::CompareTotals& run, OpenOutputs& files) {
  std::cout << sim::CompareText(run) << std::flush;
  const std::string json = files.json ? sim::CompareFileJson(run).Write() : "";
  const std::string report = files.report ? sim::CompareHtml(run) : "";
  if (auto error = files.Commit(json, report)) return Fail(command, *error);
  if (run.partial) return kExitInterrupted;
  // One unfinished game under any of the policies is enough for the status of the whole
  // comparison.
  for (const sim::Totals& t : run.perPolicy) {
    if (t.unfinished > 0) return kExitStuck;
  }
  return 0;
}

// text wrapped at about 100 columns, each line after the first indented by 4.
std::string Wrapped(std::string_view head, std::string_view text) {
  std::string out(head);
  std::size_t column = head.size();
  std::istringstream words{std::string(text)};
  std::string word;
  bool first = true;
  while (words >> word) {
    // The count includes the space that follows each word. At column 95 a word of 5 letters makes
    // 101 and moves to a new line, where the count goes from 4 to 10. The indent takes the place
    // of the space, so none is added after a break.
    if (column + word.size() + 1 > 100) {
      out += "\n    ";
      column = 4;
    } else if (!first) {
      out += ' ';
    }
    out += word;
    column += word.size() + 1;
    first = false;
  }
  return out + "\n";
}

std::string PoliciesText() {
  std::string help = "policies (default sensible):\n";
  for (const script::PolicyInfo& p : script::kPolicies)
    help += Wrapped("  " + std::string(p.name) + ": ", p.rule);
  std::string ruled;
  // Gathers only the policies whose rules can be changed, for the heading of the rule list below.
  for (const script::PolicyInfo& p : script::kPolicies) {
    if (p.rules) ruled += (ruled.empty() ? "" : ", ") + std::string(p.name);
  }
  help += "rules of " + ruled + " (--param RULE=V,... or --policy NAME+RULE=V+...):\n";
  for (const script::RuleInfo& r : script::kRules) {
    std::string values;
    // The words of a rule end at the first empty entry, or at the end of the array when every
    // entry is used, so both tests are needed.
    for (std::size_t i = 0; i < r.words.size() && !r.words[i].empty(); ++i)
      values += (i > 0 ? "|" : "") + std::string(r.words[i]);
    // A rule without words takes a number, and its range is shown instead.
    if (values.empty()) values = "K (" + std::to_string(r.least) + " to " + std::to_string(r.most) + ")";
    help += Wrapped("  " + std::string(r.name) + "=" + values + ": ", r.meaning);
  }
  return help;
}

// Every input is read and parsed before anything is merged, and the first bad one ends the
// command. The content of a file, not its name, decides whether it is a single run or a
// comparison.
int RunMerge(std::span<const std::string> args) {
  options::Arguments a = options::Read(kMerge, args);
  if (a.help()) {
    std::cout << options::Usage(kMerge);
    return 0;
  }
  const Outputs outputs = OutputsOf(a);
  if (a.failed()) return options::RefuseUsage(kMerge, a.error(), std::cerr);
  if (a.operands().empty()) return options::RefuseUsage(kMerge, "needs at least one FILE", std::cerr);
  std::vector<sim::RunTotals> runs;
  std::vector<sim::CompareTotals> compares;
  for (const std::string& file : a.operands()) {
    std::string reason;
    const std::optional<std::string> text = script::ReadWholeFile(file, sim::kRunFileKind, reason);
    if (!text) return Fail(kMerge, file + ": cannot be read: " + reason);
    sim::JsonParse parsed = sim::ParseJson(*text);
    if (!parsed.value) return Fail(kMerge, file + ": damaged run file: " + parsed.error);
    if (sim::IsCompareFile(*parsed.value)) {
      sim::CompareRead read = sim::ReadCompareJson(*parsed.value);
      if (!read.ok) return Fail(kMerge, file + ": damaged comparison file: " + read.error);
      compares.push_back(std::move(read.run));
      continue;
    }
    sim::RunRead read = sim::ReadRunJson(*parsed.value);
    if (!read.ok) return Fail(kMerge, file + ": damaged run file: " + read.error);
    runs.push_back(std::move(read.run));
  }
  // The two kinds hold different totals and have no common result, so a mixture is refused. Past
  // this block there is at least one single run, since an empty operand list was refused above.
  if (!compares.empty()) {
    if (!runs.empty())
      return Fail(kMerge, "cannot merge a comparison's files with a single policy's run files");
    sim::CompareRead merged = sim::MergeCompares(compares);
    if (!merged.ok) return Fail(kMerge, merged.error);
    merged.run.command = CommandText("simulate merge", args);
    OpenOutputs opened;
    // The inputs are all in memory by now, so an output path that names one of them cannot disturb
    // what is merged.
    if (auto e = opened.Open(outputs)) return Fail(kMerge, *e);
    const int status = FinishCompare(kMerge, merged.run, opened);
    return status == kExitInterrupted ? 0 : status;
  }
  sim::RunRead merged = sim::MergeRuns(runs);
  if (!merged.ok) return Fail(kMerge, merged.error);
  merged.run.command = CommandText("simulate merge", args);
  OpenOutputs opened;
  if (auto e = opened.Open(outputs)) return Fail(kMerge, *e);
  const int status = Finish(kMerge, merged.run, opened);
  // A merge that is partial only because shards are missing is not an
  // interruption.
  return status == kExitInterrupted ? 0 : status;
}

// --shard K/M: one value, as the job runners that number their tasks write it.
void ReadShard(options::Arguments& a, sim::SimOptions& setup) {
  const std::optional<std::string_view> v = a.Value("--shard");
  if (!v) return;
  const std::size_t slash = v->find('/');
  std::optional<std::uint64_t> k, m;
  if (slash != std::string_view::npos) {
    k = WholeNumber<std::uint64_t>(v->substr(0, slash));
    m = WholeNumber<std::uint64_t>(v->substr(slash + 1));
  }
  // A value without a slash leaves both numbers empty and is caught first, before they are
  // dereferenced. M = 0 needs no test of its own, because no K is below 0. Since K is below M, the
  // limit on M also makes both casts below exact.
  if (!k || !m || *k >= *m || *m > UINT32_MAX) {
    a.Refuse("--shard needs K/M with 0 <= K < M, got " + options::Quoted(*v));
    return;
  }
  setup.spec.shardIndex = static_cast<std::uint32_t>(*k);
  setup.spec.shardCount = static_cast<std::uint32_t>(*m);
}

// The lookahead's settings, which only a run that seats the lookahead takes.
void ReadLookahead(options::Arguments& a, bool seated, script::LookaheadSettings& settings) {
  if (!seated && (a.Given("--rollouts") || a.Given("--base"))) {
    // When both options are given, only --rollouts is named.
    a.Refuse(std::string(a.Given("--rollouts") ? "--rollouts" : "--base") +
             " sets how the lookahead plays, and the lookahead is not playing");
    return;
  }
  if (auto r = a.WholeNumber("--rollouts", 1, script::LookaheadSettings::kMostRollouts))
    settings.rollouts = static_cast<int>(*r);
  if (auto v = a.Value("--base")) {
    const script::ChoiceRead read = script::ParseChoice(*v);
    if (read.choice && script::CanPlayRollouts(read.choice->policy)) {
      settings.base = *read.choice;
    } else if (!read.choice && read.knownPolicy) {
      a.Refuse("--base " + options::Quoted(*v) + ": " + read.error);
    } else {
      std::vector<std::string_view> bases;
      for (const script::PolicyInfo& info : script::kPolicies) {
        if (script::CanPlayRollouts(info.policy)) bases.push_back(info.name);
      }
      std::string names;
      for (std::size_t i = 0; i < bases.size(); ++i) {
        // Puts "or" before the last name and commas between the others, as in "A, B or C".
        if (i > 0) names += i + 1 == bases.size() ? " or " : ", ";
        names += bases[i];
      }
      a.Refuse("--base needs " + names + " (with rules as NAME+RULE=V+... if wanted), got " +
               options::Quoted(*v));
    }
  }
}

// --policies A,B,...: two or more, each once, each a policy's name with its
// rules changed as NAME+RULE=V+... if wanted.
void ReadPolicies(options::Arguments& a, std::string_view list, std::vector<script::PolicyChoice>& policies) {
  const std::string needs = "--policies needs two or more of " + script::PolicyNames() + ", each once";
  std::string_view rest = list;
  for (;;) {
    // For "sensible,climber" the comma is at 8, so the first piece is "sensible" and the rest
    // "climber". With no comma left, npos makes substr take everything that remains, and the loop
    // ends below.
    const std::size_t comma = rest.find(',');
    const script::ChoiceRead read = script::ParseChoice(rest.substr(0, comma));
    if (!read.choice) {
      a.Refuse(read.knownPolicy ? "--policies " + options::Quoted(list) + ": " + read.error
                                : needs + ", got " + options::Quoted(list));
      return;
    }
    // Compares whole choices, rules included, so one policy may appear twice if its rules differ.
    if (std::find(policies.begin(), policies.end(), *read.choice) != policies.end()) {
      a.Refuse(needs + ", got " + options::Quoted(list) + ": " + script::ChoiceName(*read.choice) + " twice");
      return;
    }
    policies.push_back(*read.choice);
    if (comma == std::string_view::npos) break;
    rest = rest.substr(comma + 1);
  }
  if (policies.size() < 2) a.Refuse(needs + ", got " + options::Quoted(list));
}

int RunCompare(std::span<const std::string> args) {
  options::Arguments a = options::Read(kCompare, args);
  if (a.help()) {
    std::cout << options::Usage(kCompare) << PoliciesText();
    return 0;
  }
  sim::CompareOptions setup;
  // ReadShard works on a SimOptions, so every setting of the spec is gathered here and copied to
  // setup in one step once the arguments are accepted. A value set on this spec after that copy
  // would be lost.
  sim::SimOptions shard;  // the shard reader's
  // hardware_concurrency may return 0 when the count is unknown, and at least one thread is
  // needed.
  setup.jobs = std::max(1u, std::thread::hardware_concurrency());
  a.Require("--policies");
  a.Require("--games");
  if (auto v = a.Value("--policies")) ReadPolicies(a, *v, setup.policies);
  if (auto n = a.WholeNumber("--games", 1)) shard.spec.games = *n;
  // After a refusal the policy list may be cut short, and the lookahead could be reported as not
  // playing although it was asked for.
  if (!a.failed()) {
    const bool seated = std::find(setup.policies.begin(), setup.policies.end(), script::Policy::Lookahead) !=
                        setup.policies.end();
    ReadLookahead(a, seated, shard.spec.lookahead);
  }
  if (auto s = a.WholeNumber("--seed")) shard.spec.seed = *s;
  if (auto j = a.WholeNumber("--jobs", 1, 4096)) setup.jobs = static_cast<unsigned>(*j);
  if (auto k = a.WholeNumber("--games-per-machine", 1, UINT32_MAX))
    shard.spec.gamesPerMachine = static_cast<std::uint32_t>(*k);
  ReadShard(a, shard);
  const Outputs outputs = OutputsOf(a);
  if (a.failed()) return options::RefuseUsage(kCompare, a.error(), std::cerr);
  setup.spec = shard.spec;

  OpenOutputs opened;
  if (auto e = opened.Open(outputs)) return Fail(kCompare, *e);
  std::optional<ProgressBar> bar;
  if (StandardErrorIsATerminal()) {
    // The bar counts single games, while progress counts games played under every policy. With 3
    // policies and 1000 games the total is 3000, and a report of 250 shows as 750.
    bar.emplace(setup.spec.GamesInShard() * setup.policies.size());
    setup.progress = [&](std::uint64_t done) { bar->Show(done * setup.policies.size()); };
  }
  // Lowered before the handler is installed: a flag left up by an earlier run would stop this one
  // at once, and lowering it later could lose a Ctrl-C.
  gStopRequested = false;
  setup.stop = &gStopRequested;
  auto previous = std::signal(SIGINT, OnInterrupt);
  sim::CompareTotals run = sim::Compare(setup);
  run.command = CommandText("simulate compare", args);
  // Puts back the handler found before the run, whether OnInterrupt is still installed or has
  // already reset the signal to its default.
  std::signal(SIGINT, previous);
  if (bar) bar->Clear();
  return FinishCompare(kCompare, run, opened);
}

}  // namespace

std::string SimulateHelp() {
  return options::Usage(kSimulate) + PoliciesText() + '\n' + options::Usage(kMerge) + '\n' +
         options::Usage(kCompare);
}

// The subcommands are recognised only as the first word, and that word is removed before the rest
// is read.
int RunSimulate(std::span<const std::string> args) {
  if (!args.empty() && args[0] == "merge") return RunMerge(args.subspan(1));
  if (!args.empty() && args[0] == "compare") return RunCompare(args.subspan(1));
  options::Arguments a = options::Read(kSimulate, args);
  if (a.help()) {
    std::cout << options::Usage(kSimulate) << PoliciesText()
              << "the merge of shards' run files: fruit-trails-cli simulate merge --help\n"
              << "policies compared on the same games: fruit-trails-cli simulate compare --help\n";
    return 0;
  }
  sim::SimOptions setup;
  setup.jobs = std::max(1u, std::thread::hardware_concurrency());
  a.Require("--games");
  if (auto n = a.WholeNumber("--games", 1)) setup.spec.games = *n;
  script::PolicyChoice choice;
  if (auto v = a.Value("--policy")) {
    const script::ChoiceRead read = script::ParseChoice(*v);
    if (read.choice) {
      choice = *read.choice;
    } else {
      a.Refuse(read.knownPolicy ? "--policy " + options::Quoted(*v) + ": " + read.error
                                : "--policy needs " + script::PolicyNames() + ", got " + options::Quoted(*v));
    }
  }
  // Applied after --policy, so that these changes come on top of the rules in its value. Skipped
  // after a refusal, when choice may still be the default and its rules would be the wrong ones to
  // check against.
  if (auto v = a.Value("--param"); v && !a.failed()) {
    if (auto e = script::ChangeRules(choice, *v, ',')) a.Refuse("--param " + options::Quoted(*v) + ": " + *e);
  }
  // Must come before ReadLookahead, which is told from spec.policy whether the lookahead plays.
  setup.spec.SetChoice(choice);
  if (!a.failed()) ReadLookahead(a, setup.spec.policy == script::Policy::Lookahead, setup.spec.lookahead);
  if (auto s = a.WholeNumber("--seed")) setup.spec.seed = *s;
  if (auto j = a.WholeNumber("--jobs", 1, 4096)) setup.jobs = static_cast<unsigned>(*j);
  if (auto k = a.WholeNumber("--games-per-machine", 1, UINT32_MAX))
    setup.spec.gamesPerMachine = static_cast<std::uint32_t>(*k);
  ReadShard(a, setup);
  const Outputs outputs = OutputsOf(a);
  const std::optional<std::uint64_t> recordGame = a.WholeNumber("--record-game");
  // Either option alone is refused, so from here on a game number implies an open recordFile. The
  // number counts from 0 over the whole run: with --games 10 the last one allowed is 9.
  if (a.Given("--record-game") != a.Given("--record-file")) {
    a.Refuse("--record-game I and --record-file FILE go together");
  } else if (recordGame && *recordGame >= setup.spec.games) {
    a.Refuse("--record-game " + std::to_string(*recordGame) + " is not a game of the run (0 to " +
             std::to_string(setup.spec.games - 1) + ")");
  }
  if (a.failed()) return options::RefuseUsage(kSimulate, a.error(), std::cerr);

  OpenOutputs opened;
  if (auto e = opened.Open(outputs)) return Fail(kSimulate, *e);
  std::optional<script::WholeFileWriter> recordFile;
  if (auto v = a.Value("--record-file")) {
    recordFile.emplace(std::string(*v));
    if (auto e = recordFile->Open())
      return Fail(kSimulate, recordFile->path() + ": cannot be written: " + *e);
  }

  std::optional<ProgressBar> bar;
  if (StandardErrorIsATerminal()) {
    bar.emplace(setup.spec.GamesInShard());
    setup.progress = [&](std::uint64_t done) { bar->Show(done); };
  }
  gStopRequested = false;
  setup.stop = &gStopRequested;
  auto previous = std::signal(SIGINT, OnInterrupt);
  sim::RunTotals run = sim::Simulate(setup);
  run.command = CommandText("simulate", args);
  std::signal(SIGINT, previous);
  if (bar) bar->Clear();
  // The record is made after the run, from the spec and the game's number and not from the totals.
  // An interrupted run makes none, and its record file is never committed.
  if (recordGame && !run.partial) {
    const std::string record = sim::RecordedGame(setup.spec, *recordGame, setup.makeRandom);
    if (record.empty())
      return Fail(kSimulate, "game " + std::to_string(*recordGame) + " did not end: it has no record");
    if (auto e = recordFile->Write(record))
      return Fail(kSimulate, recordFile->path() + ": could not be written in full: " + *e);
    if (auto e = recordFile->Commit())
      return Fail(kSimulate, recordFile->path() + ": could not be put in place: " + *e);
  }
  return Finish(kSimulate, run, opened);
}

}  // namespace ft::cli
