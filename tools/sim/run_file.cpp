/*
 * Turns a run's totals into the JSON run file, reads such a file back with checks, and adds the
 * files of separate shards into one run. Reading goes through a Reader that keeps the first fault
 * found; most steps carry on after a fault, and the result counts only if the Reader ends with
 * none. Once the members are read, the totals are checked against each other and then against the
 * number of games the shards should hold. Merging takes runs already read, compares each with the
 * first, refuses a shard met twice, and then sums the totals.
 */
#include "tools/sim/run_file.h"

#include <algorithm>

#include "tools/sim/summary.h"

namespace ft::sim {

Json MomentsJson(const Moments& m) {
  Json a = Json::Array();
  a.Push(Json::Unsigned(m.gamesWithAny));
  a.Push(Json::Int(m.sum));
  a.Push(Json::Int(m.sumOfSquares));
  return a;
}

std::optional<Moments> MomentsFromJson(const Json* v) {
  // Null is accepted so that the result of a lookup can be passed straight in, and the size is
  // settled before any item is indexed.
  if (v == nullptr || v->kind() != Json::Kind::Array || v->items().size() != 3) return std::nullopt;
  auto g = v->items()[0].AsUnsigned();
  auto s = v->items()[1].AsInt();
  auto q = v->items()[2].AsInt();
  if (!g || !s || !q) return std::nullopt;
  return Moments{*g, *s, *q};
}

namespace {

// Set hands back the stored member, which is filled in place. Each nested member is filled before
// the next is set on o, so no reference is used after o has grown.
Json TotalsJson(const Totals& t) {
  Json o = Json::Object();
  o.Set("games", Json::Unsigned(t.games));
  o.Set("unfinished_games", Json::Unsigned(t.unfinished));
  o.Set("frames", MomentsJson(t.frames));
  o.Set("bank", MomentsJson(t.bank));
  // Pairs go out in the map's ascending order of bank, which ReadTotals insists on when it reads
  // them back.
  Json& histogram = o.Set("bank_histogram", Json::Array());
  for (const auto& [value, count] : t.bankHistogram) {
    Json pair = Json::Array();
    pair.Push(Json::Int(value));
    pair.Push(Json::Unsigned(count));
    histogram.Push(std::move(pair));
  }
  Json& events = o.Set("events", Json::Object());
  for (const EventInfo& e : kEvents) events.Set(e.key, MomentsJson(t.events[Index(e.event)]));
  Json& sources = o.Set("bank_by_source", Json::Object());
  for (const SourceInfo& s : kSources) sources.Set(s.key, Json::Int(t.bankBySource[Index(s.source)]));
  return o;
}

// Reads member by member, keeping the first fault with the member's path.
class Reader {
 public:
  // An empty error means no fault. Fail keeps this true by storing at least ": ", whatever path
  // and reason it is given.
  bool ok() const { return error.empty(); }
  std::string error;

  // Later faults are dropped, so the message names the first one met. The result is false every
  // time, which lets a caller fail and return in one statement.
  bool Fail(std::string_view path, std::string_view reason) {
    if (error.empty()) error = std::string(path) + ": " + std::string(reason);
    return false;
  }

  // For members that must be there: absence is recorded as a fault as well as returned as null.
  // Optional members are looked up with Find instead.
  const Json* Member(const Json& o, std::string_view key, std::string_view path) {
    const Json* v = o.Find(key);
    if (v == nullptr) Fail(path, "missing");
    return v;
  }

  // get is one of Json's As... readers, which picks signed or unsigned. out is written only on
  // success, so a caller's starting value survives a fault. The cast checks no range: a field
  // narrower than 64 bits is read into a 64-bit variable first and checked there, as shard_count
  // is.
  template <typename T, typename Get>
  bool Number(const Json& o, std::string_view key, std::string_view path, T& out, Get get) {
    const Json* v = Member(o, key, path);
    if (v == nullptr) return false;
    auto n = (v->*get)();
    if (!n) return Fail(path, "not a whole number in range");
    out = static_cast<T>(*n);
    return true;
  }

  bool Moment(const Json& o, std::string_view key, std::string path, Moments& m) {
    const Json* v = Member(o, key, path);
    if (v == nullptr) return false;
    const std::optional<Moments> read = MomentsFromJson(v);
    if (!read) return Fail(path, "not three whole numbers");
    // Counts, frames and pounds gained are never below 0, nor their squares.
    if (read->sum < 0 || read->sumOfSquares < 0) return Fail(path, "a sum below 0");
    m = *read;
    return true;
  }
};

// How the lookahead played: its rollouts a choice and the base policy that
// played them.
void ReadLookahead(Reader& r, const Json& o, script::LookaheadSettings& settings) {
  const Json* lookahead = r.Member(o, "lookahead", "lookahead");
  if (lookahead == nullptr) return;
  if (lookahead->kind() != Json::Kind::Object) {
    r.Fail("lookahead", "not an object");
    return;
  }
  // Stays 0 if the number can't be read. Whatever is then narrowed into settings, a missing or
  // out-of-range count has already left a fault in r, so the run is refused.
  std::uint64_t rollouts = 0;
  if (r.Number(*lookahead, "rollouts", "lookahead.rollouts", rollouts, &Json::AsUnsigned) &&
      (rollouts < 1 || rollouts > script::LookaheadSettings::kMostRollouts)) {
    r.Fail("lookahead.rollouts", "out of range");
  }
  settings.rollouts = static_cast<int>(rollouts);
  if (const Json* base = r.Member(*lookahead, "base", "lookahead.base")) {
    const script::ChoiceRead p =
        base->AsString() ? script::ParseChoice(*base->AsString()) : script::ChoiceRead{};
    if (p.choice && script::CanPlayRollouts(p.choice->policy)) {
      settings.base = *p.choice;
    } else {
      r.Fail("lookahead.base", "not a policy that plays rollouts");
    }
  }
}

// Works in two passes. The first reads the members, mostly going on past faults; the second
// compares them and runs only if r holds no fault, including one from before this call. t must
// come in empty, because the order check looks at the last bank already stored.
bool ReadTotals(Reader& r, const Json& o, Totals& t) {
  if (o.kind() != Json::Kind::Object) return r.Fail("totals", "not an object");
  r.Number(o, "games", "totals.games", t.games, &Json::AsUnsigned);
  r.Number(o, "unfinished_games", "totals.unfinished_games", t.unfinished, &Json::AsUnsigned);
  r.Moment(o, "frames", "totals.frames", t.frames);
  r.Moment(o, "bank", "totals.bank", t.bank);
  if (const Json* h = r.Member(o, "bank_histogram", "totals.bank_histogram")) {
    for (const Json& pair : h->items()) {
      // An entry of the wrong length gives two empty values, so it fails in the same test as one
      // whose items aren't whole numbers.
      auto value = pair.items().size() == 2 ? pair.items()[0].AsInt() : std::nullopt;
      auto count = pair.items().size() == 2 ? pair.items()[1].AsUnsigned() : std::nullopt;
      // The bank becomes an int key, so its range is checked while it is still 64 bits wide. A
      // count of 0 is refused because a bank is listed only if some game ended with it.
      if (!value || !count || *value < INT32_MIN || *value > INT32_MAX || *count == 0) {
        return r.Fail("totals.bank_histogram", "an entry that is not [bank, games]");
      }
      if (*value < 0) return r.Fail("totals.bank_histogram", "a final bank below 0");
      // Equal banks are refused as well as falling ones: after [20, 2], a second entry for 20
      // would replace the count of 2 in the assignment below.
      if (!t.bankHistogram.empty() && static_cast<int>(*value) <= t.bankHistogram.rbegin()->first) {
        return r.Fail("totals.bank_histogram", "banks out of order");
      }
      t.bankHistogram[static_cast<int>(*value)] = *count;
    }
  }
  if (const Json* events = r.Member(o, "events", "totals.events")) {
    for (const EventInfo& e : kEvents) {
      r.Moment(*events, e.key, "totals.events." + std::string(e.key), t.events[Index(e.event)]);
    }
  }
  if (const Json* sources = r.Member(o, "bank_by_source", "totals.bank_by_source")) {
    for (const SourceInfo& s : kSources) {
      const std::string path = "totals.bank_by_source." + std::string(s.key);
      if (r.Number(*sources, s.key, path, t.bankBySource[Index(s.source)], &Json::AsInt) &&
          t.bankBySource[Index(s.source)] < 0) {
        r.Fail(path, "below 0");
      }
    }
  }
  // The comparisons below need every member present and in range, so they are skipped after any
  // fault.
  if (!r.ok()) return false;
  // The totals must tell one story: the histogram holds every game and
  // their banks, and the sources account for every pound. Every sum is
  // checked as it is made, since a file can hold any numbers.
  std::uint64_t histogramGames = 0;
  std::int64_t histogramPounds = 0;
  for (const auto& [value, count] : t.bankHistogram) {
    // The overflow builtins work out the exact result before testing whether it fits, so mixing a
    // signed bank with the count is sound.
    std::int64_t pounds = 0;
    if (__builtin_add_overflow(histogramGames, count, &histogramGames) ||
        __builtin_mul_overflow(static_cast<std::int64_t>(value), count, &pounds) ||
        __builtin_add_overflow(histogramPounds, pounds, &histogramPounds)) {
      return r.Fail("totals.bank_histogram", "more games or pounds than 64 bits hold");
    }
  }
  // For example, entries [0, 3] and [20, 2] make 5 games and £40, so games must be 5 and the
  // bank's sum 40. Unfinished games have no place in the histogram.
  if (histogramGames != t.games) return r.Fail("totals.bank_histogram", "does not count every game");
  if (histogramPounds != t.bank.sum) return r.Fail("totals.bank_histogram", "disagrees with the bank's sum");
  std::int64_t sourcePounds = 0;
  for (std::int64_t p : t.bankBySource) {
    if (__builtin_add_overflow(sourcePounds, p, &sourcePounds)) {
      return r.Fail("totals.bank_by_source", "more pounds than 64 bits hold");
    }
  }
  if (sourcePounds != t.bank.sum) return r.Fail("totals.bank_by_source", "disagrees with the bank's sum");
  // Frames must be above 0 in every counted game, hence equality. A game can end with a bank of
  // £0, so the bank's count need only stay within the number of games.
  if (t.frames.gamesWithAny != t.games) return r.Fail("totals.frames", "disagrees with the number of games");
  if (t.bank.gamesWithAny > t.games) return r.Fail("totals.bank", "counts more games than were played");
  for (const EventInfo& e : kEvents) {
    if (t.events[Index(e.event)].gamesWithAny > t.games) {
      return r.Fail("totals.events." + std::string(e.key), "counts more games than were played");
    }
  }
  return true;
}

Json BuildJson(const BuildIdentity& b) {
  Json o = Json::Object();
  o.Set("game_version", Json::String(b.gameVersion));
  o.Set("core_sources_hash", Json::String(b.coreHash));
  o.Set("simulator_sources_hash", Json::String(b.simulatorHash));
  return o;
}

// Pairs each key with a pointer to its field, so that the loop writes into b itself. An empty name
// is refused like a missing one, since OtherRun relies on the build to tell whether runs belong
// together.
void ReadBuild(Reader& r, const Json& o, BuildIdentity& b) {
  for (auto [key, field] :
       {std::pair{"game_version", &b.gameVersion}, std::pair{"core_sources_hash", &b.coreHash},
        std::pair{"simulator_sources_hash", &b.simulatorHash}}) {
    const std::string path = "build." + std::string(key);
    const Json* v = r.Member(o, key, path);
    if (v == nullptr) return;
    if (!v->AsString() || v->AsString()->empty()) {
      r.Fail(path, "not a name");
      return;
    }
    *field = std::string(*v->AsString());
  }
}

// The rules of a policy that plays by them, every one in range; a policy
// that takes none has none.
void ReadRules(Reader& r, const Json& o, RunSpec& spec) {
  // Looked up with Find, since for a policy without rules the member's absence is correct and its
  // presence is the fault.
  const Json* values = o.Find("policy_rules");
  const std::optional<script::PlayRules> preset = script::InfoOf(spec.policy).rules;
  if (!preset) {
    if (values != nullptr) r.Fail("policy_rules", "given for a policy that takes none");
    return;
  }
  if (values == nullptr) {
    r.Fail("policy_rules", "missing");
    return;
  }
  script::PlayRules rules = *preset;
  for (const script::RuleInfo& rule : script::kRules) {
    const std::string path = "policy_rules." + std::string(rule.name);
    const Json* v = r.Member(*values, rule.name, path);
    if (v == nullptr) return;
    const std::optional<std::int64_t> n = v->AsInt();
    // A string goes through the rule's words. A number is taken only for a rule that has no words,
    // and its range is tested in 64 bits before it is narrowed to int. Anything else gives no
    // value and fails below.
    const std::optional<int> value = v->AsString() ? script::RuleValue(rule, *v->AsString())
                                     : n && rule.words[0].empty() && *n >= rule.least && *n <= rule.most
                                         ? std::optional<int>(static_cast<int>(*n))
                                         : std::nullopt;
    if (!value) {
      r.Fail(path, "not a value of the rule");
      return;
    }
    rules.*rule.field = *value;
  }
  // Rules equal to the preset are stored as none, so a choice has one form and OtherRun finds
  // equal choices equal. This must come before the name check, which builds the name from spec.
  spec.rules = rules == *preset ? std::nullopt : std::optional<script::PlayRules>(rules);
  // The name written beside the rules must be theirs: a file edited in one
  // place and not the other is not trusted.
  const Json* name = r.Member(o, "policy_choice", "policy_choice");
  // A name that isn't a string reads as none, which never equals the expected name, so it fails
  // here too.
  if (name != nullptr &&
      name->AsString() != std::optional<std::string_view>(script::ChoiceName(spec.Choice())))
    r.Fail("policy_choice", "disagrees with policy_rules");
}

// The games a file's shards hold are exactly theirs: all of them, or no
// more than them when the run was stopped early.
void CheckShareOfGames(Reader& r, const RunTotals& run) {
  // Only shardIndex changes in the copy, so GamesInShard answers for each listed shard in turn. A
  // shard listed twice would be counted twice; ReadRunJson's demand for ascending numbers rules
  // that out.
  std::uint64_t share = 0;
  for (std::uint32_t k : run.shards) {
    RunSpec shard = run.spec;
    shard.shardIndex = k;
    share += shard.GamesInShard();  // at most games_requested in all
  }
  std::uint64_t played = 0;
  // With a share of 100, 97 finished and 3 unfinished games pass. 95 and 3 pass only if the run is
  // partial, and 98 and 3 never do. A sum that overflows fails as well.
  if (__builtin_add_overflow(run.totals.games, run.totals.unfinished, &played) ||
      (run.partial ? played > share : played != share)) {
    r.Fail("totals.games", "with unfinished_games " + std::string(played > share ? "more" : "fewer") +
                               " than the " + std::to_string(share) + " games of its shards");
  }
}

}  // namespace

// The keys and forms here must match what ReadRunJson looks for. Some members are for people only
// and are not read back: policy_rule, frame_seconds and summary.
Json RunFileJson(const RunTotals& run) {
  Json o = Json::Object();
  o.Set("format", Json::String(kRunFileFormat));
  o.Set("version", Json::Int(kRunFileVersion));
  o.Set("build", BuildJson(run.build));
  o.Set("policy", Json::String(script::InfoOf(run.spec.policy).name));
  // Written only when the choice has rules, because ReadRules refuses policy_rules for a policy
  // that takes none.
  if (const std::optional<script::PlayRules> rules = script::RulesOf(run.spec.Choice())) {
    o.Set("policy_choice", Json::String(script::ChoiceName(run.spec.Choice())));
    Json& values = o.Set("policy_rules", Json::Object());
    for (const script::RuleInfo& r : script::kRules) {
      // A rule with words is written as the word at its distance from the least value: with a
      // least of 1, the value 3 takes words[2]. Other rules are written as plain numbers.
      const int v = (*rules).*r.field;
      values.Set(r.name, r.words[0].empty() ? Json::Int(v)
                                            : Json::String(r.words[static_cast<std::size_t>(v - r.least)]));
    }
  }
  o.Set("policy_rule", Json::String(script::RuleTextOf(run.spec.Choice())));
  if (run.spec.policy == script::Policy::Lookahead) {
    Json& lookahead = o.Set("lookahead", Json::Object());
    lookahead.Set("rollouts", Json::Unsigned(static_cast<std::uint64_t>(run.spec.lookahead.rollouts)));
    lookahead.Set("base", Json::String(script::ChoiceName(run.spec.lookahead.base)));
  }
  o.Set("seed", Json::Unsigned(run.spec.seed));
  o.Set("games_requested", Json::Unsigned(run.spec.games));
  o.Set("frame_seconds", Json::String("1/60"));
  o.Set("shard_count", Json::Unsigned(run.spec.shardCount));
  o.Set("games_per_machine", Json::Unsigned(run.spec.gamesPerMachine));
  Json& shards = o.Set("shards", Json::Array());
  for (std::uint32_t k : run.shards) shards.Push(Json::Unsigned(k));
  o.Set("partial", Json::Bool(run.partial));
  o.Set("command", Json::String(run.command));
  // Worked out afresh from the totals. Reading takes the totals alone, so editing the summary in a
  // file has no effect on a merge.
  o.Set("summary", SummaryJson(Summarize(run)));
  o.Set("totals", TotalsJson(run.totals));
  return o;
}

RunRead ReadRunFile(std::string_view text) {
  JsonParse parsed = ParseJson(text);
  if (!parsed.value) {
    RunRead out;
    out.error = parsed.error;
    return out;
  }
  return ReadRunJson(*parsed.value);
}

// The order matters: the policy decides whether lookahead is read, shard_count bounds the shard
// numbers, and the spec and shards must be complete before the games are checked against them.
// After a failure out.run may be half filled, so it is to be used only when ok is true.
RunRead ReadRunJson(const Json& o) {
  RunRead out;
  Reader r;
  if (o.kind() != Json::Kind::Object || o.Find("format") == nullptr ||
      o.Find("format")->AsString() != std::optional<std::string_view>(kRunFileFormat)) {
    out.error = "not a simulation run file (no \"format\": \"" + std::string(kRunFileFormat) + "\")";
    return out;
  }
  std::int64_t version = 0;
  // A version that can't be read doesn't return here, but its fault stays in r and the run is
  // still refused.
  if (r.Number(o, "version", "version", version, &Json::AsInt) && version != kRunFileVersion) {
    std::string why =
        "is " + std::to_string(version) + ", this tool reads " + std::to_string(kRunFileVersion);
    if (version < kRunFileVersion)
      why += " (older files do not name the build that played them: play the run again)";
    r.Fail("version", why);
    out.error = r.error;
    return out;
  }
  RunTotals& run = out.run;
  if (const Json* build = r.Member(o, "build", "build")) ReadBuild(r, *build, run.build);
  if (const Json* policy = r.Member(o, "policy", "policy")) {
    auto p = policy->AsString() ? script::ParsePolicy(*policy->AsString()) : std::nullopt;
    if (p) {
      run.spec.policy = *p;
      ReadRules(r, o, run.spec);
    } else {
      r.Fail("policy", "not a known policy");
    }
  }
  if (run.spec.policy == script::Policy::Lookahead) ReadLookahead(r, o, run.spec.lookahead);
  r.Number(o, "seed", "seed", run.spec.seed, &Json::AsUnsigned);
  if (r.Number(o, "games_requested", "games_requested", run.spec.games, &Json::AsUnsigned) &&
      run.spec.games == 0) {
    r.Fail("games_requested", "0, where a run has 1 game or more");
  }
  // Kept in 64 bits for the range test, since 4294967296 would narrow to 0. It also serves as the
  // upper bound for the shard numbers below.
  std::uint64_t count = 0;
  if (r.Number(o, "shard_count", "shard_count", count, &Json::AsUnsigned) &&
      (count < 1 || count > UINT32_MAX)) {
    r.Fail("shard_count", "out of range");
  }
  run.spec.shardCount = static_cast<std::uint32_t>(count);
  // Files from before machines played more than one game have one a machine.
  std::uint64_t perMachine = 1;
  if (o.Find("games_per_machine") != nullptr &&
      r.Number(o, "games_per_machine", "games_per_machine", perMachine, &Json::AsUnsigned) &&
      (perMachine < 1 || perMachine > UINT32_MAX)) {
    r.Fail("games_per_machine", "out of range");
  }
  run.spec.gamesPerMachine = static_cast<std::uint32_t>(perMachine);
  if (const Json* shards = r.Member(o, "shards", "shards")) {
    for (const Json& k : shards->items()) {
      auto v = k.AsUnsigned();
      // With a shard_count of 4, [0, 2, 3] is accepted, while [2, 2] and [4] are refused. Being
      // below a valid count also means each number fits the 32-bit cast.
      if (!v || *v >= count || (!run.shards.empty() && *v <= run.shards.back())) {
        r.Fail("shards", "not ascending shard numbers below shard_count");
        break;
      }
      run.shards.push_back(static_cast<std::uint32_t>(*v));
    }
    if (run.shards.empty()) r.Fail("shards", "empty");
  }
  if (const Json* partial = r.Member(o, "partial", "partial")) {
    if (!partial->AsBool()) r.Fail("partial", "not true or false");
    run.partial = partial->AsBool().value_or(false);
  }
  // The command is optional: if it is missing or not a string, no fault is recorded.
  if (const Json* command = o.Find("command"); command != nullptr && command->AsString())
    run.command = std::string(*command->AsString());
  // With no fault so far, the list is known not to be empty, which front needs. The lowest shard
  // stands for the file, as it does after a merge.
  if (r.ok()) run.spec.shardIndex = run.shards.front();
  if (const Json* totals = r.Member(o, "totals", "totals")) ReadTotals(r, *totals, run.totals);
  // Run only without faults, because it needs a valid shard count, distinct shards below it and
  // totals that were read in full.
  if (r.ok()) CheckShareOfGames(r, run);
  out.ok = r.ok();
  out.error = r.error;
  return out;
}

// The clause has no subject, so that the caller can put one in front, as MergeRuns does with "file
// 2 ". Shard numbers, the partial flag and the command are left out of the comparison, since
// shards of one run may differ in them.
std::optional<std::string> OtherRun(const RunTotals& run, const RunTotals& first) {
  if (run.build != first.build) {
    return "was made by another build (" + BuildText(run.build) + ") than the first file (" +
           BuildText(first.build) + ")";
  }
  const RunSpec& s = run.spec;
  const RunSpec& f = first.spec;
  if (s.Choice() != f.Choice() || s.lookahead != f.lookahead) {
    return "was played by another policy (" + script::PolicyLabel(s.Choice(), s.lookahead) +
           ") than the first file (" + script::PolicyLabel(f.Choice(), f.lookahead) + ")";
  }
  if (s.seed != f.seed || s.games != f.games || s.shardCount != f.shardCount ||
      s.gamesPerMachine != f.gamesPerMachine) {
    return std::string(
        "belongs to another run (its seed, games, shard count or games per machine differ from the first "
        "file's)");
  }
  return std::nullopt;
}

// Takes the spec and build from the first run and adds the rest; the command is not carried over.
// On an error it returns at once with ok false, leaving out.run part merged.
RunRead MergeRuns(const std::vector<RunTotals>& runs) {
  RunRead out;
  if (runs.empty()) {
    out.error = "nothing to merge";
    return out;
  }
  RunTotals& merged = out.run;
  merged.spec = runs.front().spec;
  merged.build = runs.front().build;
  // Starts at the first run, although it is compared with itself, because its shards and totals
  // have to be added too.
  for (std::size_t i = 0; i < runs.size(); ++i) {
    if (auto other = OtherRun(runs[i], runs.front())) {
      out.error = "file " + std::to_string(i + 1) + " " + *other;
      return out;
    }
    for (std::uint32_t k : runs[i].shards) {
      // Checked before the totals are added, as a repeated shard would count its games twice.
      if (std::find(merged.shards.begin(), merged.shards.end(), k) != merged.shards.end()) {
        out.error = "shard " + std::to_string(k) + " is in more than one file";
        return out;
      }
      merged.shards.push_back(k);
    }
    merged.partial = merged.partial || runs[i].partial;
    if (auto overflow = merged.totals.Merge(runs[i].totals)) {
      out.error = "file " + std::to_string(i + 1) + ": " + *overflow +
                  ": the sum of the files does not fit in 64 bits";
      return out;
    }
  }
  // Files may come in any order, but a written run file must list its shards ascending to be read
  // back.
  std::sort(merged.shards.begin(), merged.shards.end());
  merged.spec.shardIndex = merged.shards.front();
  // Shards are distinct by now, so comparing counts is enough: 0, 1 and 3 out of a shardCount of 4
  // make the result partial even if each file was complete.
  if (merged.shards.size() != merged.spec.shardCount) merged.partial = true;
  out.ok = true;
  return out;
}

}  // namespace ft::sim
