/*
 * Turns the totals of several policies played on the same games into figures, a text or HTML
 * report and a JSON file, and reads and merges such files. Each policy's totals are recast as an
 * ordinary single run, so the summary, file and merge code for one run serves here too; what a
 * comparison adds is the paired differences of each later policy against the first. One index rule
 * runs through all of it: entry p - 1 of the paired list belongs to policy p, and policy 0 has
 * none. Reading and merging report failure through the result's error text, and set ok as their
 * last step.
 */
#include "tools/sim/compare.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "tools/sim/run_file.h"

namespace ft::sim {

namespace {

// The buffer bounds the text: anything past 63 characters is cut off rather than written beyond
// the end.
std::string Fixed(double v, int decimals) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.*f", decimals, v);
  return buf;
}

// The sign is chosen before rounding, so 0 prints as "+0.00" while -0.001 to two decimals prints
// as "-0.00".
std::string Signed(double v, int decimals) { return (v >= 0 ? "+" : "") + Fixed(v, decimals); }

// Pads on the right and never cuts: a text already as wide as its column comes back unchanged,
// with no space before whatever follows. CompareText widens its columns for that reason.
std::string Pad(std::string s, std::size_t width) {
  if (s.size() < width) s.append(width - s.size(), ' ');
  return s;
}

// Names only, without the settings they played by: MergeCompares compares the choices, and this is
// the list its error shows.
std::string NamesOf(const std::vector<script::PolicyChoice>& policies) {
  std::string names;
  for (std::size_t p = 0; p < policies.size(); ++p) {
    if (p > 0) names += ", ";
    names += script::ChoiceName(policies[p]);
  }
  return names;
}

// The policies with the settings they played by, for the heading.
std::string LabelsOf(const CompareTotals& run) {
  std::string names;
  for (std::size_t p = 0; p < run.policies.size(); ++p) {
    if (p > 0) names += ", ";
    names += script::PolicyLabel(run.policies[p], run.spec.lookahead);
  }
  return names;
}

// Treats each game's difference as one observation, so the count, the sum and the sum of squares
// are enough for a mean and an interval, and no game needs to be kept by itself.
MeanEstimate DifferenceOf(const Moments& m, std::uint64_t games) {
  return NormalMean(games, m.sum, m.sumOfSquares);
}

// The scale applies to the mean and both ends alike. With 100, a difference of 0.0125 in a share
// prints as +1.25 percentage points. It must be positive, since a negative one would print the
// interval's ends in the wrong order.
std::string DifferenceText(const MeanEstimate& e, int decimals, double scale = 1) {
  return Signed(scale * e.mean, decimals) + " (" + Signed(scale * e.ci.lo, decimals) + " to " +
         Signed(scale * e.ci.hi, decimals) + ")";
}

// A pair's differences may sum below 0; their squares never do.
bool ReadMoments(const Json* v, Moments& m) {
  // Reads into a local first, so m keeps its old value when the entry is refused.
  const std::optional<Moments> read = MomentsFromJson(v);
  if (!read || read->sumOfSquares < 0) return false;
  m = *read;
  return true;
}

// The keys here are the ones ReadPaired looks up, so the two must change together. The policy's
// name is there for people: ReadPaired matches entries to policies by position.
Json PairedJson(const PairedTotals& t, const script::PolicyChoice& policy) {
  Json o = Json::Object();
  o.Set("policy", Json::String(script::ChoiceName(policy)));
  o.Set("games", Json::Unsigned(t.games));
  o.Set("bank", MomentsJson(t.bank));
  o.Set("above_zero", MomentsJson(t.aboveZero));
  Json& events = o.Set("events", Json::Object());
  for (const EventInfo& e : kEvents) events.Set(e.key, MomentsJson(t.events[Index(e.event)]));
  o.Set("first_bank", MomentsJson(t.firstBank));
  o.Set("this_bank", MomentsJson(t.thisBank));
  return o;
}

// A paired entry's fault, or empty: its numbers must tell one story with
// the two policies' own runs.
std::string ReadPaired(const Json& o, PairedTotals& t, const Totals& first, const Totals& other) {
  if (o.kind() != Json::Kind::Object) return "not an object";
  const Json* games = o.Find("games");
  if (games == nullptr || !games->AsUnsigned()) return "games: not a whole number";
  t.games = *games->AsUnsigned();
  if (!ReadMoments(o.Find("bank"), t.bank)) return "bank: not three whole numbers";
  if (!ReadMoments(o.Find("above_zero"), t.aboveZero)) return "above_zero: not three whole numbers";
  const Json* events = o.Find("events");
  if (events == nullptr) return "events: missing";
  // Walks the same event table as PairedJson, so an event added to kEvents becomes required in the
  // files read.
  for (const EventInfo& e : kEvents) {
    if (!ReadMoments(events->Find(e.key), t.events[Index(e.event)]))
      return "events." + std::string(e.key) + ": not three whole numbers";
  }
  if (!ReadMoments(o.Find("first_bank"), t.firstBank)) return "first_bank: not three whole numbers";
  if (!ReadMoments(o.Find("this_bank"), t.thisBank)) return "this_bank: not three whole numbers";
  // A pair needs the game from both policies, so neither may have played fewer games than were
  // paired.
  if (t.games > first.games || t.games > other.games) return "games: more than the policies played";
  // The sum of the differences equals the difference of the sums: with 500 pounds for the first
  // policy and 620 for this one, bank must sum to 120.
  if (t.thisBank.sum - t.firstBank.sum != t.bank.sum) return "bank: disagrees with the two banks";
  // The paired games are counted as part of each policy's own, so a paired bank above that
  // policy's whole total cannot be right.
  if (t.firstBank.sum > first.bank.sum || t.thisBank.sum > other.bank.sum)
    return "first_bank or this_bank: more pounds than the policies' runs hold";
  return "";
}

// The strongest policy measured (the highest mean bank), and what its skill
// is worth: its bank less cautious play's, game by game. The pairs are those
// of each policy with the first, so the difference has its paired interval
// when either of the two is the first policy.
std::string SkillText(const CompareTotals& run, const CompareFigures& f, std::size_t labelWidth) {
  std::size_t strongest = 0;
  for (std::size_t p = 1; p < f.perPolicy.size(); ++p) {
    // The strict comparison lets the earlier policy win a tie.
    if (f.perPolicy[p].bank.mean > f.perPolicy[strongest].bank.mean) strongest = p;
  }
  const MeanEstimate& bank = f.perPolicy[strongest].bank;
  const std::string name = script::ChoiceName(run.policies[strongest]);
  std::string out = Pad("strongest policy", labelWidth) +
                    script::PolicyLabel(run.policies[strongest], run.spec.lookahead) + ": mean final bank " +
                    Fixed(bank.mean, 2) + " pounds (" + Fixed(bank.ci.lo, 2) + " to " + Fixed(bank.ci.hi, 2) +
                    ")\n";
  const auto cautious = std::find(run.policies.begin(), run.policies.end(), script::Policy::Cautious);
  out += Pad("what skill is worth", labelWidth);
  if (cautious == run.policies.end()) return out + "cautious was not compared\n";
  const auto c = static_cast<std::size_t>(cautious - run.policies.begin());
  if (c == strongest) return out + "cautious is the strongest policy measured\n";
  const std::string against = name + " minus cautious, pounds a game, ";
  // The case above has ruled out c == strongest, so when one of them is 0 the other is at least 1
  // and the index below cannot drop under 0. With cautious first and the strongest at 2, the pair
  // is paired[1].
  if (strongest == 0 || c == 0) {
    // The pair is (first, other); the difference kept is the other's minus the first's.
    const PairedFigure& pf = f.paired[(strongest == 0 ? c : strongest) - 1];
    // When the strongest is the first policy, the pair holds cautious minus strongest and has to
    // be turned round. Negating also swaps the interval's ends: -5 (-8 to -2) becomes +5 (+2 to
    // +8).
    const double sign = strongest == 0 ? -1 : 1;
    const double lo = sign * (sign > 0 ? pf.bank.ci.lo : pf.bank.ci.hi);
    const double hi = sign * (sign > 0 ? pf.bank.ci.hi : pf.bank.ci.lo);
    return out + against + "paired over " + std::to_string(pf.games) +
           " games: " + Signed(sign * pf.bank.mean, 2) + " (" + Signed(lo, 2) + " to " + Signed(hi, 2) +
           ")\n";
  }
  // Neither policy is the first, so no pair was kept between them. The means can still be
  // subtracted, but no interval is given.
  const MeanEstimate& low = f.perPolicy[c].bank;
  return out + against + "as two separate runs: " + Signed(bank.mean - low.mean, 2) + " (compare with " +
         name + " or cautious first for the paired interval)\n";
}

}  // namespace

// Gives one policy's share of the comparison the shape of a plain run, for Summarize, RunFileJson
// and MergeRuns. The spec is copied before its choice is set, so the comparison's own spec stays
// as it was. The command is not carried over, and policy must be a valid index into both policies
// and perPolicy.
RunTotals RunOfPolicy(const CompareTotals& run, std::size_t policy) {
  RunTotals one;
  one.spec = run.spec;
  one.spec.SetChoice(run.policies[policy]);
  one.build = run.build;
  one.shards = run.shards;
  one.partial = run.partial;
  one.totals = run.perPolicy[policy];
  return one;
}

CompareFigures FiguresOf(const CompareTotals& run) {
  CompareFigures f;
  for (std::size_t p = 0; p < run.policies.size(); ++p) f.perPolicy.push_back(Summarize(RunOfPolicy(run, p)));
  for (const PairedTotals& t : run.paired) {
    PairedFigure pf;
    pf.games = t.games;
    pf.bank = DifferenceOf(t.bank, t.games);
    pf.aboveZero = DifferenceOf(t.aboveZero, t.games);
    for (std::size_t i = 0; i < kEventCount; ++i) pf.events[i] = DifferenceOf(t.events[i], t.games);
    pf.pairedWidth = pf.bank.ci.hi - pf.bank.ci.lo;
    // Both spreads come from the paired games alone, not from the policies' full totals, so the
    // two widths compared cover the same games.
    const MeanEstimate a = NormalMean(t.games, t.firstBank.sum, t.firstBank.sumOfSquares);
    const MeanEstimate b = NormalMean(t.games, t.thisBank.sum, t.thisBank.sumOfSquares);
    // Keeps the division below defined when no game was paired.
    const double n = t.games == 0 ? 1 : static_cast<double>(t.games);
    // The width the interval would have if the two samples were independent: their variances add.
    // With standard deviations of 30 and 40 over 100 games, the root is sqrt(9 + 16) = 5 and the
    // width 2 * kZ95 * 5.
    pf.separateWidth = 2 * kZ95 * std::sqrt(a.sd * a.sd / n + b.sd * b.sd / n);
    f.paired.push_back(pf);
  }
  return f;
}

std::string CompareText(const CompareTotals& run) {
  const CompareFigures f = FiguresOf(run);
  const std::size_t kName = 28;
  // A column as wide as its figures, or as a long policy name with its rules.
  std::size_t column = 34;
  // The 2 leaves a gap after the longest name, which Pad would otherwise run into the next
  // heading.
  for (const script::PolicyChoice& p : run.policies)
    column = std::max(column, script::ChoiceName(p).size() + 2);
  std::string out = "Fruit Trails comparison: policies " + LabelsOf(run) + " on the same games: seed " +
                    std::to_string(run.spec.seed) + ", games 0 to " + std::to_string(run.spec.games - 1) +
                    " (shards " + ShardsText(run.shards, run.spec.shardCount) + "), a frame every 1/60 s, " +
                    MachinesText(run.spec) + "\n";
  if (run.partial) out += "PARTIAL: the figures cover only the games finished\n";
  out += "\n" + Pad("", kName);
  for (const script::PolicyChoice& p : run.policies) out += Pad(script::ChoiceName(p), column);
  out += "\n";
  // Prints one line of the table: the label, then cell applied to each policy's summary in the
  // order of the headings above.
  auto row = [&](std::string label, auto cell) {
    out += Pad(std::move(label), kName);
    for (const Summary& s : f.perPolicy) out += Pad(cell(s), column);
    out += "\n";
  };
  row("games", [](const Summary& s) { return std::to_string(s.games); });
  row("final bank, pounds", [](const Summary& s) {
    return Fixed(s.bank.mean, 2) + " (" + Fixed(s.bank.ci.lo, 2) + " to " + Fixed(s.bank.ci.hi, 2) + ")";
  });
  row("  median", [](const Summary& s) { return std::to_string(s.median); });
  row("  games ending above 0", [](const Summary& s) { return ShareText(s.bankAboveZero, s.games); });
  for (const EventInfo& e : kEvents) {
    row(std::string(e.label),
        [&](const Summary& s) { return ShareText(s.events[Index(e.event)].atLeastOne, s.games); });
  }
  out += "\n" + SkillText(run, f, kName);
  const std::string first = script::ChoiceName(run.policies.front());
  for (std::size_t p = 1; p < run.policies.size(); ++p) {
    const PairedFigure& pf = f.paired[p - 1];
    const std::string name = script::ChoiceName(run.policies[p]);
    out += "\n" + name + " against " + first + ", paired over " + std::to_string(pf.games) + " games (" +
           name + " minus " + first + ")\n";
    out += Pad("final bank, pounds", kName) + DifferenceText(pf.bank, 2) + "\n";
    // A ratio below 1 shows how far playing the same games narrowed the interval: widths of 6 and
    // 12 give 0.50. A separate width of 0 prints 0.00 instead of dividing by it.
    out += Pad("  interval width", kName) + "paired " + Fixed(pf.pairedWidth, 2) + ", as two separate runs " +
           Fixed(pf.separateWidth, 2) + " (paired/separate " +
           Fixed(pf.separateWidth > 0 ? pf.pairedWidth / pf.separateWidth : 0, 2) + ")\n";
    out += Pad("  games ending above 0", kName) + DifferenceText(pf.aboveZero, 2, 100) + " points\n";
    for (const EventInfo& e : kEvents) {
      const std::size_t i = Index(e.event);
      // A difference of none against none says nothing of either's chance.
      const bool neither = f.perPolicy.front().events[i].atLeastOne.games == 0 &&
                           f.perPolicy[p].events[i].atLeastOne.games == 0;
      out += Pad(std::string(e.label), kName) +
             (neither ? std::string("neither had one") : DifferenceText(pf.events[i], 2, 100) + " points") +
             "\n";
    }
  }
  out += "\nIn brackets, 95 % intervals. Shares of games: " + std::string(kShareMethod) +
         ". Means: " + std::string(kMeanMethod) + ". Differences: " + std::string(kPairedMethod) +
         "; shares' differences in percentage points.\n";
  if (!run.command.empty()) out += "Made by: " + run.command + "\n";
  out += "Build: " + BuildText(run.build) + "\n";
  return out;
}

namespace {

// Covers text placed between tags. Quotes pass through unchanged, so the result is not fit for an
// attribute's value.
std::string Escaped(std::string_view text) {
  std::string escaped;
  for (char c : text) {
    if (c == '<')
      escaped += "&lt;";
    else if (c == '>')
      escaped += "&gt;";
    else if (c == '&')
      escaped += "&amp;";
    else
      escaped += c;
  }
  return escaped;
}

}  // namespace

// The text report goes whole into a pre element, whose fixed-width type and kept spaces hold the
// padded columns in line. Only the policies' rules are added, above it.
std::string CompareHtml(const CompareTotals& run) {
  const std::string escaped = Escaped(CompareText(run));
  std::string h =
      "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n"
      "<title>Fruit Trails policy comparison</title>\n<style>body{font-family:sans-serif;margin:2em}"
      "pre{font-size:13px}</style>\n</head>\n<body>\n<h1>Fruit Trails policy comparison</h1>\n";
  for (const script::PolicyChoice& p : run.policies)
    h += "<p><b>" + Escaped(script::ChoiceName(p)) + ":</b> " + Escaped(script::RuleTextOf(p)) + "</p>\n";
  return h + "<pre>" + escaped + "</pre>\n</body>\n</html>\n";
}

Json CompareFileJson(const CompareTotals& run) {
  Json o = Json::Object();
  o.Set("format", Json::String(kCompareFileFormat));
  o.Set("version", Json::Int(kCompareFileVersion));
  Json& names = o.Set("policies", Json::Array());
  for (const script::PolicyChoice& p : run.policies) names.Push(Json::String(script::ChoiceName(p)));
  o.Set("paired_method", Json::String(kPairedMethod));
  o.Set("command", Json::String(run.command));
  Json& runs = o.Set("runs", Json::Array());
  // Each entry is a complete run file of its own, which lets ReadCompareJson hand it to
  // ReadRunJson unchanged. The reader takes the policies from these runs, not from the list of
  // names above.
  for (std::size_t p = 0; p < run.policies.size(); ++p) runs.Push(RunFileJson(RunOfPolicy(run, p)));
  Json& paired = o.Set("paired", Json::Array());
  for (std::size_t p = 1; p < run.policies.size(); ++p)
    paired.Push(PairedJson(run.paired[p - 1], run.policies[p]));
  return o;
}

bool IsCompareFile(const Json& file) {
  // Find is called only once the value is known to be an object, so any other kind of JSON simply
  // answers no.
  const Json* format = file.kind() == Json::Kind::Object ? file.Find("format") : nullptr;
  return format != nullptr && format->AsString() == std::optional<std::string_view>(kCompareFileFormat);
}

// Rebuilds the comparison from its runs, then checks the pairs against them. Until ok is set, the
// run returned may be half filled, so callers must test ok before using it.
CompareRead ReadCompareJson(const Json& file) {
  CompareRead out;
  if (!IsCompareFile(file)) {
    out.error = "not a comparison file (no \"format\": \"" + std::string(kCompareFileFormat) + "\")";
    return out;
  }
  const Json* version = file.Find("version");
  if (version == nullptr || version->AsInt() != std::optional<std::int64_t>(kCompareFileVersion)) {
    out.error = "version: this tool reads " + std::to_string(kCompareFileVersion);
    return out;
  }
  const Json* runs = file.Find("runs");
  const Json* paired = file.Find("paired");
  // With fewer than two runs there is nothing to pair.
  if (runs == nullptr || runs->kind() != Json::Kind::Array || runs->items().size() < 2) {
    out.error = "runs: not a list of two or more policies' runs";
    return out;
  }
  CompareTotals& run = out.run;
  // The command is optional: without it the field stays empty and CompareText leaves out its "Made
  // by" line.
  if (const Json* command = file.Find("command"); command != nullptr && command->AsString())
    run.command = std::string(*command->AsString());
  for (std::size_t p = 0; p < runs->items().size(); ++p) {
    RunRead one = ReadRunJson(runs->items()[p]);
    const std::string where = "runs[" + std::to_string(p) + "]";
    if (!one.ok) {
      out.error = where + "." + one.error;
      return out;
    }
    // A copy to be levelled: for later runs the policy and lookahead are overwritten with those of
    // the shared spec, so the equality test below sees only what must agree, such as the seed and
    // the number of games.
    RunSpec spec = one.run.spec;
    if (p == 0) {
      run.build = one.run.build;
      run.spec = spec;
      run.shards = one.run.shards;
      run.partial = one.run.partial;
    } else {
      spec.SetChoice(run.spec.Choice());
      spec.lookahead = run.spec.lookahead;  // the lookahead's own run says how it played
      if (one.run.build != run.build) {
        out.error = where + ": made by another build (" + BuildText(one.run.build) + ") than runs[0] (" +
                    BuildText(run.build) + ")";
        return out;
      }
      if (!(spec == run.spec) || one.run.shards != run.shards) {
        out.error = where + ": another run's games (seed, games, games per machine or shards differ)";
        return out;
      }
      // One unfinished run makes the whole comparison partial.
      run.partial = run.partial || one.run.partial;
    }
    if (std::find(run.policies.begin(), run.policies.end(), one.run.spec.Choice()) != run.policies.end()) {
      out.error = where + ": a policy compared twice";
      return out;
    }
    // The shared spec began with the lookahead settings of runs[0], which may be another policy's
    // run. The lookahead policy's own run replaces them, so that the labels show how it really
    // played.
    if (one.run.spec.policy == script::Policy::Lookahead) run.spec.lookahead = one.run.spec.lookahead;
    run.policies.push_back(one.run.spec.Choice());
    run.perPolicy.push_back(one.run.totals);
  }
  if (paired == nullptr || paired->kind() != Json::Kind::Array ||
      paired->items().size() != run.policies.size() - 1) {
    out.error = "paired: not one entry for each policy after the first";
    return out;
  }
  // Done after the runs are read, because ReadPaired checks each entry against the totals of the
  // first policy and of its own.
  run.paired.resize(run.policies.size() - 1);
  for (std::size_t p = 1; p < run.policies.size(); ++p) {
    const std::string fault =
        ReadPaired(paired->items()[p - 1], run.paired[p - 1], run.perPolicy.front(), run.perPolicy[p]);
    if (!fault.empty()) {
      out.error = "paired[" + std::to_string(p - 1) + "]." + fault;
      return out;
    }
  }
  out.ok = true;
  return out;
}

// Merges in two passes: first each policy's runs across the files, through MergeRuns, then the
// paired sums. The merged command is left empty, and as in reading, the run counts only when ok is
// set.
CompareRead MergeCompares(const std::vector<CompareTotals>& runs) {
  CompareRead out;
  if (runs.empty()) {
    out.error = "nothing to merge";
    return out;
  }
  const CompareTotals& first = runs.front();
  // Turns the files' layout round: perPolicy[p][i] is policy p's run in file i, the list MergeRuns
  // needs.
  std::vector<std::vector<RunTotals>> perPolicy(first.policies.size());
  for (std::size_t i = 0; i < runs.size(); ++i) {
    // The order counts as well as the set: the same policies listed differently are refused, since
    // every pair is a difference from the first.
    if (runs[i].policies != first.policies) {
      out.error = "file " + std::to_string(i + 1) + " compares other policies (" + NamesOf(runs[i].policies) +
                  ") than the first file (" + NamesOf(first.policies) + ")";
      return out;
    }
    for (std::size_t p = 0; p < first.policies.size(); ++p) perPolicy[p].push_back(RunOfPolicy(runs[i], p));
  }
  CompareTotals& merged = out.run;
  merged.policies = first.policies;
  for (std::size_t p = 0; p < first.policies.size(); ++p) {
    RunRead one = MergeRuns(perPolicy[p]);
    if (!one.ok) {
      out.error = one.error;
      return out;
    }
    // Build, spec, shards and partial mark are taken from the first policy's merged run and stand
    // for all of them.
    if (p == 0) {
      merged.build = one.run.build;
      merged.spec = one.run.spec;
      merged.shards = one.run.shards;
      merged.partial = one.run.partial;
    }
    // As in reading, the lookahead settings come from the lookahead policy's own run, wherever it
    // stands in the list.
    if (first.policies[p].policy == script::Policy::Lookahead) merged.spec.lookahead = one.run.spec.lookahead;
    merged.perPolicy.push_back(one.run.totals);
  }
  // Starts from empty totals, one for each pair of the first file. Each file must hold at least as
  // many pairs, which ReadCompareJson ensures by asking for one fewer than the policies.
  merged.paired.resize(first.paired.size());
  for (std::size_t i = 0; i < runs.size(); ++i) {
    for (std::size_t p = 0; p < merged.paired.size(); ++p) {
      // Files are added in order, so the number in the error is that of the file whose figures no
      // longer fitted.
      if (auto overflow = merged.paired[p].Merge(runs[i].paired[p])) {
        out.error = "file " + std::to_string(i + 1) + ": paired[" + std::to_string(p) + "]." + *overflow +
                    ": the sum of the files does not fit in 64 bits";
        return out;
      }
    }
  }
  out.ok = true;
  return out;
}

}  // namespace ft::sim
