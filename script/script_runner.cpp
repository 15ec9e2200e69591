// Index of this file:
// - Outcomes and values: Status, TypeOf, ParseValue, FormatValue, Matches
// - The commands, one member of Run each: Run::Commands, Execute, then Seed,
//   Draws, Frame, Frames, Until, Press, Set, Get, Expect, Restart,
//   ChoosePlayer, Play, Save, Load, Dump
// - Names and what they read: Run::Resolve, Read, Observe, Write
// - The headless game a script runs on: HeadlessSession
// - The entry points: RunScript, RunScriptFile

#include "script/script_runner.h"

#include <array>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <variant>
#include <vector>

#include "game/snapshot.h"
#include "players/headless_game.h"
#include "players/player.h"
#include "players/policies.h"
#include "script/files.h"
#include "script/name_table.h"
#include "script/script_values.h"
#include "shell/sound_effects_helper.h"
#include "shell/text_format.h"

namespace ft::script {

namespace {

// Runs a line-based script against a game and stops at the first line that fails. RunScript cuts
// the text into lines; Run::Execute looks up the first word in a command table and calls the
// matching member, which answers with a Status that becomes the exit code and the error line.
// Commands that name a value go through Resolve, whose Place decides how the value is parsed,
// read, compared and written. Run keeps a pointer to the host and a name table built for that
// host's game, so a restart has to replace both together. Queued random draws are checked after
// each command, and HeadlessSession supplies a game when the caller brings none.
constexpr std::uint64_t kDefaultSeed = 1;
// The limit for an `until` without MAX. At a step of 1/60 it is about 167 seconds of game time.
constexpr unsigned long long kDefaultUntilFrames = 10000;
// An absolute tolerance that does not grow with the number: 0.5 matches 0.50005, but near 10000
// two neighbouring floats are already about 0.001 apart and do not match.
constexpr double kTolerance = 1e-4;

// The outcome of one command. A default-built Status is success with an empty reason. RunScript
// puts the file name and line number in front of the reason, so reasons are written without them.
struct Status {
  int code = kExitOk;
  std::string reason;
  bool ok() const { return code == kExitOk; }
};

Status Ok() { return {}; }
// For a script that cannot be carried out: wrong syntax, an unknown name, something the host
// lacks, a file that cannot be read or written. Failed is for a well-formed expectation that the
// game did not meet.
Status Bad(std::string reason) { return {kExitBadScript, std::move(reason)}; }
Status Failed(std::string reason) { return {kExitExpectationFailed, std::move(reason)}; }

// Quotes a script's own text for an error line, control bytes shown as \xHH.
std::string Quote(std::string_view text) { return QuoteForLine(text); }

// A value in a failed expectation, written as a script would write it; one
// holding bytes that must not reach the terminal raw, which a script cannot
// spell, is quoted with them shown as \xHH.
std::string ShownValue(std::string_view value) {
  return EscapeForLine(value) == value ? ScriptLiteral(value) : Quote(value);
}

// What a script's name refers to: a component field, a persistent integer,
// or a record of the platform that a read empties.
struct StoreKey {
  // The key without its prefix: `store.abc` is kept here as `abc`, while Target::name keeps the
  // whole spelling for messages.
  std::string key;
};
enum class Observation { Sounds, Events, Log, Links, Adverts };
// Resolve searches this table for a name and Dump prints in its order, so a new Observation needs
// a row here as well as a case in Observable and Observe.
constexpr std::pair<std::string_view, Observation> kObservations[] = {
    {"sounds", Observation::Sounds}, {"events", Observation::Events},   {"log", Observation::Log},
    {"links", Observation::Links},   {"adverts", Observation::Adverts},
};
using Place = std::variant<FieldRef, StoreKey, Observation>;

// A resolved name. A field's Place holds a pointer into the game, not a copy of the value, so
// `until` can resolve once and read afresh after each frame. That pointer must not be kept across
// a restart.
struct Target {
  std::string name;
  Place place;
};

// How a name's value is written out, read in and compared.
enum class ValueType { Integer, Float, Bool, Color, State, Music, String };

// Numbers of either kind are held as double: every int and float fits exactly.
using Value = std::variant<double, bool, Color, GameState, std::string>;

// Why a value is being parsed. It matters for integers: a write needs a whole number, a comparison
// takes any number.
enum class Purpose { Write, Compare };

// Merges several lambdas into one object with all their call operators, so that std::visit picks
// one by the type the variant holds. An alternative that no lambda accepts fails to compile, which
// points at the visits to extend when FieldRef or Place grows.
template <typename... F>
struct Overloaded : F... {
  using F::operator()...;
};
// Deduces the lambda types from the braces, since closure types cannot be spelled out.
template <typename... F>
Overloaded(F...) -> Overloaded<F...>;

// The type chosen here must agree with the alternative Read returns and Write expects, because
// FormatValue, Matches and Write take it out with std::get, which throws on a mismatch.
// Disconnected and Unavailable count as strings to agree with the empty string Read gives for
// them; Resolve refuses both and Dump skips them.
ValueType TypeOf(const FieldRef& ref) {
  return std::visit(Overloaded{
                        [](int*) { return ValueType::Integer; },
                        [](float*) { return ValueType::Float; },
                        [](bool*) { return ValueType::Bool; },
                        [](Color*) { return ValueType::Color; },
                        [](Text*) { return ValueType::String; },
                        [](const std::string_view*) { return ValueType::String; },
                        [](GameState*) { return ValueType::State; },
                        [](MusicSource*) { return ValueType::Music; },
                        [](Disconnected) { return ValueType::String; },
                        [](Unavailable) { return ValueType::String; },
                    },
                    ref);
}

// Adverts are a count and so compare as a number; the other observations are joined into one text
// and compare as strings.
ValueType TypeOf(const Place& place) {
  return std::visit(
      Overloaded{
          [](const FieldRef& ref) { return TypeOf(ref); },
          [](const StoreKey&) { return ValueType::Integer; },
          [](Observation o) { return o == Observation::Adverts ? ValueType::Integer : ValueType::String; },
      },
      place);
}

// Completes the "... is not ..." of an error. The integer case follows ParseValue: `set` asks for
// an integer, `expect` and `until` for a number.
const char* ExpectedKind(ValueType type, Purpose purpose) {
  switch (type) {
    case ValueType::Integer:
      return purpose == Purpose::Write ? "an integer" : "a number";
    case ValueType::Float:
      return "a number";
    case ValueType::Bool:
      return "true or false";
    case ValueType::Color:
      return "a colour r,g,b,a";
    case ValueType::State:
      return "a state name";
    case ValueType::Music:
      return "playing or stopped";
    case ValueType::String:
      break;
  }
  return "a string";
}

// The named target's type decides how text is read, not the look of the text: `5` is a number for
// an int field and the string "5" for a text field. Nothing is returned when the text does not
// fit, and a string target accepts whatever it is given.
std::optional<Value> ParseValue(ValueType type, const std::string& text, Purpose purpose) {
  switch (type) {
    case ValueType::Integer:
      // Write casts the double back to int, so only text that ParseInt accepts may get through. A
      // comparison may name 2.5 for an integer field; it is a valid expectation that simply does
      // not match.
      if (purpose == Purpose::Write) {
        if (auto v = ParseInt(text)) return static_cast<double>(*v);
        return std::nullopt;
      }
      if (auto v = ParseNumber(text)) return *v;
      return std::nullopt;
    case ValueType::Float:
      // Parsed as a float before it is widened, so that the expected number is rounded as the
      // field's own value is. Parsed straight to double, 0.1 would differ slightly from a float
      // field holding 0.1.
      if (auto v = ParseFloat(text)) return static_cast<double>(*v);
      return std::nullopt;
    case ValueType::Bool:
      if (auto v = ParseBool(text)) return *v;
      return std::nullopt;
    case ValueType::Color:
      if (auto v = ParseColor(text)) return *v;
      return std::nullopt;
    case ValueType::State:
      if (auto v = ParseState(text)) return *v;
      return std::nullopt;
    case ValueType::Music:
      // Music is held as a bool, true for playing, which is also what Read makes of IsPlaying.
      if (text == "playing") return true;
      if (text == "stopped") return false;
      return std::nullopt;
    case ValueType::String:
      break;
  }
  return text;
}

// The inverse of ParseValue, used for `get`, `dump` and failed expectations. The value must hold
// the alternative that belongs to type, as it does when both come from the same Place.
std::string FormatValue(ValueType type, const Value& value) {
  switch (type) {
    case ValueType::Integer:
      // Goes through long long so that an integer prints as `3`; std::to_string on the double
      // would give `3.000000`.
      return std::to_string(static_cast<long long>(std::get<double>(value)));
    case ValueType::Float:
      // The double came from a float, so narrowing it gives back exactly the float that was read.
      return FormatFloat(static_cast<float>(std::get<double>(value)));
    case ValueType::Bool:
      return FormatBool(std::get<bool>(value));
    case ValueType::Color:
      return FormatColor(std::get<Color>(value));
    case ValueType::State:
      return std::string(StateName(std::get<GameState>(value)));
    case ValueType::Music:
      return std::get<bool>(value) ? "playing" : "stopped";
    case ValueType::String:
      break;
  }
  return std::get<std::string>(value);
}

// A NaN on either side makes this false, and so do two equal infinities, whose difference is a
// NaN.
bool Near(double a, double b) { return std::fabs(a - b) <= kTolerance; }

// Both values must come from the same ValueType, or std::get throws. Numbers and each of the four
// colour channels are compared within kTolerance; booleans, states and strings must be equal
// exactly.
bool Matches(const Value& actual, const Value& expected) {
  if (const auto* a = std::get_if<double>(&actual)) return Near(*a, std::get<double>(expected));
  if (const auto* a = std::get_if<Color>(&actual)) {
    const Color& e = std::get<Color>(expected);
    return Near(a->r, e.r) && Near(a->g, e.g) && Near(a->b, e.b) && Near(a->a, e.a);
  }
  return actual == expected;
}

class Run;
using Handler = Status (Run::*)(std::string_view args);

// One row of the command table. The usage text is what Run::Usage prints when the handler finds
// the wrong number of words.
struct Command {
  std::string_view name;
  std::string_view usage;
  Handler handler;
};

// One script run against a host's game, with the names of its fields.
class Run {
 public:
  // The host must outlive the run. NameFields reads host_, so it is called in the body, once the
  // members are initialised.
  Run(ScriptHost& host, std::ostream& out) : out_(out), host_(&host) { NameFields(); }

  Status Execute(std::string_view line, int lineNumber);

 private:
  Status Seed(std::string_view args);
  Status Draws(std::string_view args);
  Status Frame(std::string_view args);
  Status Frames(std::string_view args);
  Status Step(std::string_view args);
  Status Until(std::string_view args);
  Status Press(std::string_view args);
  Status Set(std::string_view args);
  Status Get(std::string_view args);
  Status Expect(std::string_view args);
  Status Restart(std::string_view args);
  Status Dump(std::string_view args);
  Status Play(std::string_view args);
  Status ChoosePlayer(std::string_view args);
  Status Save(std::string_view args);
  Status Load(std::string_view args);

  // The size is written here, in the definition's return type and on the table itself; a new
  // command raises all three.
  static const std::array<Command, 16>& Commands();
  void NameFields();
  Status Usage() const { return Bad("usage: " + std::string(command_->usage)); }
  Status ReportQueuedDrawFault(Status status);

  std::optional<Target> Resolve(std::string_view name, Status& error);
  struct NamedValue {
    Target target;
    std::string text;
    Value value;
  };
  std::optional<NamedValue> ReadNamedValue(std::string_view args, Purpose purpose, Status& error);
  // With consume set, an observation is emptied, or for adverts its starting point moved, once it
  // has been read. Fields and store values are unaffected by the flag.
  Value Read(const Place& place, bool consume);
  Status Write(const Target& target, const Value& value);
  std::string Observe(Observation what, bool consume);
  // Adverts shown since the last read.
  int AdvertsSeen(bool consume);
  void RunFrame(float seconds);
  bool DrawFaulted() const { return host_->random.has_fault(); }
  bool Observable(Observation what) const;

  std::ostream& out_;
  // A pointer, not a reference, because `restart` makes the run continue on the host it is handed.
  ScriptHost* host_;
  // Holds raw pointers into the current host's game, so it is dropped before that game is replaced
  // and built again afterwards.
  std::unique_ptr<NameTable> names_;
  // The host's advert count at the last consuming read; AdvertsSeen reports the growth since then.
  int advertsShownBefore_ = 0;
  // The line being executed. Draws tags its queued values with it, so a value that fails many
  // lines later can be traced to the line that queued it.
  int line_ = 0;
  // Set by Execute just before a handler runs. Usage dereferences it, so Usage may only be called
  // from within a command.
  const Command* command_ = nullptr;
  // The policy `play` plays, with the seed of its own stream; none: the demo
  // player.
  std::optional<PolicyChoice> policy_;
  std::uint64_t policySeed_ = 1;
};

const std::array<Command, 16>& Run::Commands() {
  // Static, so the pointer Execute stores in command_ stays valid after the lookup.
  static constexpr std::array<Command, 16> kCommands = {{
      {"seed", "seed N", &Run::Seed},
      {"draws", "draws V1 V2 ...", &Run::Draws},
      {"frame", "frame [DT]", &Run::Frame},
      {"frames", "frames N [DT]", &Run::Frames},
      {"step", "step DT", &Run::Step},
      {"until", "until NAME VALUE [MAX]", &Run::Until},
      {"press", "press OP", &Run::Press},
      {"set", "set NAME VALUE", &Run::Set},
      {"get", "get NAME", &Run::Get},
      {"expect", "expect NAME VALUE", &Run::Expect},
      {"restart", "restart", &Run::Restart},
      {"dump", "dump", &Run::Dump},
      {"play", "play [STATE]", &Run::Play},
      {"player", "player NAME [SEED]", &Run::ChoosePlayer},
      {"save", "save FILE", &Run::Save},
      {"load", "load FILE", &Run::Load},
  }};
  return kCommands;
}

void Run::NameFields() {
  // Must run after every change of host_: the table is built from that host's game and music
  // sources. The advert count restarts with it, so the first read reports the new host's count
  // from zero.
  names_ = std::make_unique<NameTable>(host_->game, host_->featureMusic, host_->nudgeMusic);
  advertsShownBefore_ = 0;
}

Status NotAvailable(std::string_view what) {
  return Bad(std::string(what) + " is not available on this host");
}

// Blank lines and lines whose first visible character is '#' succeed without doing anything. A '#'
// further along belongs to the arguments: `frame # x` is two words too many for `frame` and gets
// its usage.
Status Run::Execute(std::string_view line, int lineNumber) {
  line_ = lineNumber;
  line = Trim(line);
  if (line.empty() || line.front() == '#') return Ok();
  const auto [name, args] = SplitFirstWord(line);
  for (const Command& command : Commands()) {
    if (command.name != name) continue;
    command_ = &command;
    // The fault check follows the handler whatever it answered. That is why Frames, Until and Play
    // may stop on a fault and return Ok: the Ok is turned into the error here.
    return ReportQueuedDrawFault((this->*command.handler)(args));
  }
  return Bad("unknown command " + Quote(name));
}

// A queued value that did not fit its draw was skipped and the seeded source
// drew instead, so the run no longer follows the script: that outranks
// whatever the command itself found.
Status Run::ReportQueuedDrawFault(Status status) {
  // host_ is looked up after the handler has finished, so following a `restart` the new host's
  // source is the one asked.
  ScriptedRandom& random = host_->random;
  if (!random.has_fault()) return status;
  const ScriptedRandom::Fault fault = random.TakeFault();
  return Bad("queued draw " + std::to_string(fault.value) + " (queued at line " + std::to_string(fault.tag) +
             ") is outside the draw's range " + std::to_string(fault.lo) + ".." +
             std::to_string(fault.hi_inclusive));
}

// Zero is accepted, so `frame 0` runs a frame in which no time passes; Step adds its own check
// because a default length must be above zero.
std::optional<float> ParseSeconds(std::string_view text) {
  std::optional<float> seconds = ParseFloat(text);
  if (!seconds || *seconds < 0) return std::nullopt;
  return seconds;
}

Status Run::Seed(std::string_view args) {
  const auto words = Words(args);
  if (words.size() != 1) return Usage();
  const auto seed = ParseUnsigned(words[0]);
  if (!seed) return Bad(Quote(words[0]) + " is not a seed (a whole number, 0 or more)");
  host_->random.Reseed(*seed);
  return Ok();
}

Status Run::Draws(std::string_view args) {
  const auto words = Words(args);
  if (words.empty()) return Usage();
  std::vector<int> values;
  for (std::string_view word : words) {
    const auto value = ParseInt(word);
    if (!value) return Bad(Quote(word) + " is not an integer");
    values.push_back(*value);
  }
  // Queued only after all words have parsed, so `draws 3 x` queues nothing. Whether a value fits
  // is not known yet, since the range belongs to the draw that will use it; a misfit is reported
  // by the command during which it is drawn.
  for (int value : values) host_->random.Queue(value, line_);
  return Ok();
}

Status Run::Frame(std::string_view args) {
  const auto words = Words(args);
  if (words.size() > 1) return Usage();
  // The default lives in the host, where `step` changes it. A length given to `frame` or `frames`
  // applies to that command alone, and after a restart the default is whatever the new host holds.
  float seconds = host_->frameSeconds;
  if (words.size() == 1) {
    const auto parsed = ParseSeconds(words[0]);
    if (!parsed) return Bad(Quote(words[0]) + " is not a number of seconds");
    seconds = *parsed;
  }
  RunFrame(seconds);
  return Ok();
}

Status Run::Frames(std::string_view args) {
  const auto words = Words(args);
  if (words.empty() || words.size() > 2) return Usage();
  const auto count = ParseUnsigned(words[0]);
  if (!count) return Bad(Quote(words[0]) + " is not a number of frames");
  float seconds = host_->frameSeconds;
  if (words.size() == 2) {
    const auto parsed = ParseSeconds(words[1]);
    if (!parsed) return Bad(Quote(words[1]) + " is not a number of seconds");
    seconds = *parsed;
  }
  // Stops at the first draw fault, since the frames after it would no longer follow the script. A
  // count of 0 runs no frame and succeeds.
  for (unsigned long long i = 0; i < *count && !DrawFaulted(); ++i) RunFrame(seconds);
  return Ok();
}

// The default frame length from here on: seconds, or 1/N for N frames a
// second (1/60 is the desktop's and the simulator's step, exactly).
Status Run::Step(std::string_view args) {
  const auto words = Words(args);
  if (words.size() != 1) return Usage();
  std::optional<float> seconds;
  if (words[0].substr(0, 2) == "1/") {
    const auto perSecond = ParseUnsigned(words[0].substr(2));
    // A count outside 1 to 10000 leaves seconds empty, so `step 1/0` ends in the refusal below and
    // never divides by zero.
    if (perSecond && *perSecond >= 1 && *perSecond <= 10000) seconds = 1.0f / static_cast<float>(*perSecond);
  } else {
    seconds = ParseSeconds(words[0]);
  }
  // Written as a negated comparison so that a NaN, for which every comparison is false, is refused
  // as well.
  if (!seconds || !(*seconds > 0))
    return Bad(Quote(words[0]) + " is not a frame length (seconds above 0, or 1/N)");
  host_->frameSeconds = *seconds;
  return Ok();
}

Status Run::Until(std::string_view args) {
  const auto [name, afterName] = SplitFirstWord(args);
  if (name.empty() || Trim(afterName).empty()) return Usage();
  LiteralError literalError;
  // Takes only one value and hands back what follows, because MAX may come after it: `until NAME 3
  // 50` waits for 3 with a limit of 50. `set` and `expect` have nothing after the value and read
  // the whole rest of the line.
  const auto literal = ReadWordValue(afterName, literalError);
  if (!literal) return Bad(literalError.reason);
  const auto rest = Words(literal->rest);
  if (rest.size() > 1) return Usage();
  unsigned long long maxFrames = kDefaultUntilFrames;
  if (rest.size() == 1) {
    const auto parsed = ParseUnsigned(rest[0]);
    if (!parsed) return Bad(Quote(rest[0]) + " is not a number of frames");
    maxFrames = *parsed;
  }

  Status error;
  const auto target = Resolve(name, error);
  if (!target) return error;
  const ValueType type = TypeOf(target->place);
  // The name and the value are checked before the first frame, so a mistyped line fails without
  // having moved the game.
  const auto expected = ParseValue(type, literal->text, Purpose::Compare);
  if (!expected) {
    return Bad(target->name + ": " + Quote(literal->text) + " is not " +
               ExpectedKind(type, Purpose::Compare));
  }

  // The value is looked at before each frame and once more after the last. With MAX 2 there are up
  // to three looks and two frames; with MAX 0 there is one look and no frame. A value that already
  // matches costs no frame.
  for (unsigned long long frames = 0;; ++frames) {
    // A consuming read: after the first look, an observation holds only what the latest frame
    // added. Text gathered over several frames therefore does not match as a whole, and a match
    // leaves the record empty for the next command.
    const Value actual = Read(target->place, true);
    if (Matches(actual, *expected)) return Ok();
    if (frames == maxFrames) {
      return Failed(target->name + ": expected " + ShownValue(literal->text) + ", got " +
                    ShownValue(FormatValue(type, actual)) + " after " + std::to_string(maxFrames) +
                    " frames");
    }
    RunFrame(host_->frameSeconds);
    if (DrawFaulted()) return Ok();
  }
}

// The layout's button of that name, for a press that names no operation. It
// is pressed as a player presses it, so a hidden button does nothing.
const Button* ButtonNamed(const Game& game, std::string_view name) {
  // The kind is checked before the cast because an entry's control may be of another type; a name
  // that belongs to something other than a button counts as not found.
  const ControlEntry* entry = game.layout.Find(name);
  return entry != nullptr && entry->kind == ControlKind::Button ? static_cast<const Button*>(entry->control)
                                                                : nullptr;
}

Status Run::Press(std::string_view args) {
  const auto words = Words(args);
  if (words.size() != 1) return Usage();
  Game& game = host_->game;
  // Operations come first: if a button shares its name with an operation, the operation is what
  // runs.
  if (game.Invoke(words[0])) return Ok();
  const Button* button = ButtonNamed(game, words[0]);
  if (button == nullptr) return Bad("unknown operation " + Quote(words[0]));
  game.Press(*button);
  return Ok();
}

// Reads the `NAME VALUE` of set and expect: the name resolved, and the value
// as written and as parsed for that name's type.
std::optional<Run::NamedValue> Run::ReadNamedValue(std::string_view args, Purpose purpose, Status& error) {
  // Checks in a fixed order: both parts present, the value's spelling, the name, then whether the
  // value suits the name's type. Only the first problem is reported, through error, and the result
  // is then empty.
  const auto [name, rest] = SplitFirstWord(args);
  if (name.empty() || Trim(rest).empty()) {
    error = Usage();
    return std::nullopt;
  }
  LiteralError literalError;
  auto text = ReadRestValue(rest, literalError);
  if (!text) {
    error = Bad(literalError.reason);
    return std::nullopt;
  }
  auto target = Resolve(name, error);
  if (!target) return std::nullopt;
  const ValueType type = TypeOf(target->place);
  auto value = ParseValue(type, *text, purpose);
  if (!value) {
    error = Bad(target->name + ": " + Quote(*text) + " is not " + ExpectedKind(type, purpose));
    return std::nullopt;
  }
  // The text is kept beside the parsed value so that a failed `expect` can show the expectation as
  // the script wrote it, not as FormatValue would.
  return NamedValue{std::move(*target), std::move(*text), std::move(*value)};
}

Status Run::Set(std::string_view args) {
  Status error;
  const auto named = ReadNamedValue(args, Purpose::Write, error);
  if (!named) return error;
  // Names that can be read but not set get through ReadNamedValue; Write is what refuses them.
  return Write(named->target, named->value);
}

Status Run::Get(std::string_view args) {
  const auto words = Words(args);
  if (words.size() != 1) return Usage();
  Status error;
  const auto target = Resolve(words[0], error);
  if (!target) return error;
  // This read consumes: a second `get sounds` straight after the first shows an empty value.
  out_ << target->name << " = " << FormatValue(TypeOf(target->place), Read(target->place, true)) << '\n';
  return Ok();
}

Status Run::Expect(std::string_view args) {
  Status error;
  const auto named = ReadNamedValue(args, Purpose::Compare, error);
  if (!named) return error;
  const Target& target = named->target;
  // The record is emptied whether or not it matches, so each `expect` on an observation covers
  // only what came after the previous read of it.
  const Value actual = Read(target.place, true);
  if (Matches(actual, named->value)) return Ok();
  return Failed(target.name + ": expected " + ShownValue(named->text) + ", got " +
                ShownValue(FormatValue(TypeOf(target.place), actual)));
}

Status Run::Restart(std::string_view args) {
  if (!Words(args).empty()) return Usage();
  if (!host_->restart) return NotAvailable("restart");
  // The table points into the game that the restart is about to replace, so it goes first.
  names_.reset();
  // The function being called belongs to the old host, so whoever supplies restart must keep that
  // host alive until the call returns, and must return a host, as NameFields uses it at once.
  host_ = host_->restart();
  NameFields();
  // A new game starts with the demo player again; a script that wants another policy repeats
  // `player` after `restart`.
  policy_.reset();
  policySeed_ = 1;
  return Ok();
}

Status Run::ChoosePlayer(std::string_view args) {
  const auto words = Words(args);
  // Builds its own usage line, because the table's entry says only NAME and this one lists the
  // choices.
  if (words.empty() || words.size() > 2) return Bad("usage: player " + PlayerChoices() + " [SEED]");
  std::optional<PolicyChoice> policy;
  // `demo` leaves the policy empty, which is how Play recognises the demo player.
  if (words[0] != "demo") {
    const ChoiceRead read = ParseChoice(words[0]);
    // Two separate refusals: a name that is no policy gets the list of players, while a known
    // policy that was given wrongly gets ParseChoice's own reason.
    if (!read.knownPolicy) return Bad(Quote(words[0]) + " is not a player (demo, " + PolicyNames() + ")");
    if (!read.choice) return Bad(Quote(words[0]) + ": " + read.error);
    policy = read.choice;
  }
  std::uint64_t seed = 1;
  if (words.size() == 2) {
    const auto parsed = ParseUnsigned(words[1]);
    if (!parsed) return Bad(Quote(words[1]) + " is not a seed (a whole number, 0 or more)");
    seed = *parsed;
  }
  // Stored only once the name and the seed have both been accepted, so a refused line leaves the
  // earlier choice in place.
  policy_ = policy;
  policySeed_ = seed;
  return Ok();
}

// The demo player plays on until the machine shows STATE. Game over and the
// start screen count only once a game has been played, so `play` from either
// plays a whole game.
Status Run::Play(std::string_view args) {
  const auto words = Words(args);
  if (words.size() > 1) return Usage();
  // Without a word the goal is GameOver. An empty optional can only mean a word that is no state,
  // so the message below may use words[0].
  const std::optional<GameState> target = words.empty() ? GameState::GameOver : ParseState(words[0]);
  if (!target)
    return Bad("gameState: " + Quote(words[0]) + " is not " +
               ExpectedKind(ValueType::State, Purpose::Compare));
  DemoPlayer demo;
  // Made anew for each `play` from the stored seed, so a second `play` does not carry on the
  // policy's stream where the first one left it.
  const std::unique_ptr<Player> chosen = policy_ ? MakePlayer(*policy_, policySeed_) : nullptr;
  PlayGoal goal;
  goal.until = *target;
  const PlayOutcome outcome = PlayUntil(
      host_->game, chosen ? *chosen : demo, goal,
      [this] {
        // An optional hook of the host, called ahead of each frame the player plays; frames run by
        // `frame`, `frames` and `until` do not call it.
        if (host_->beforePlayerFrame) host_->beforePlayerFrame();
        RunFrame(host_->frameSeconds);
      },
      [this](long long) { return !DrawFaulted(); });
  // A fault is left to Execute to report. Without this test it would first be described as a state
  // that was not reached.
  if (outcome.reached || DrawFaulted()) return Ok();
  return Failed("gameState: expected " + ScriptLiteral(StateName(*target)) + ", got " +
                ScriptLiteral(StateName(host_->game.shared.gameState)) + " after " +
                std::to_string(goal.maxFrames) + " frames");
}

// The file a save or load names: the rest of the line, quoted when it must be.
std::optional<std::string> FileArgument(std::string_view args, Status& error, Status usage) {
  // The caller passes its usage in because this is a free function and cannot see the current
  // command.
  if (Trim(args).empty()) {
    error = std::move(usage);
    return std::nullopt;
  }
  LiteralError literalError;
  auto path = ReadRestValue(args, literalError);
  if (!path) error = Bad(literalError.reason);
  return path;
}

Status Run::Save(std::string_view args) {
  Status error;
  const auto path = FileArgument(args, error, Usage());
  if (!path) return error;
  // Written beside the file and put in its place whole: a loader never
  // sees half a snapshot, and a full disk leaves the old one as it was.
  WholeFileWriter file(*path);
  std::optional<std::string> failed = file.Open();
  // The snapshot is built only after Open has succeeded. Each step runs only if the one before it
  // did, and leaving early lets the writer's destructor remove the partial file.
  if (!failed) failed = file.Write(WriteSnapshot(host_->game));
  if (!failed) failed = file.Commit();
  if (failed) return Bad("cannot save " + Quote(*path) + ": " + *failed);
  return Ok();
}

// A refused snapshot leaves the game as it was and ends the script.
Status Run::Load(std::string_view args) {
  Status error;
  const auto path = FileArgument(args, error, Usage());
  if (!path) return error;
  std::string reason;
  const std::optional<std::string> text = ReadWholeFile(*path, kSnapshotFile, reason);
  // Both calls put their explanation in reason, and the snapshot is parsed only if the text was
  // read. ReadWholeFile takes `-` as standard input and refuses a file above the snapshot limit.
  if (!text || !ReadSnapshot(*text, host_->game, reason))
    return Bad("cannot load " + Quote(*path) + ": " + reason);
  return Ok();
}

// Lists every name with its value. The records that a read empties are shown
// without emptying them, so a dump in the middle of a script changes nothing.
Status Run::Dump(std::string_view args) {
  if (!Words(args).empty()) return Usage();
  for (const NamedField& field : names_->fields()) {
    // These names have no value to show; `get` answers them with an error instead.
    if (std::holds_alternative<Disconnected>(field.ref) || std::holds_alternative<Unavailable>(field.ref)) {
      continue;
    }
    out_ << field.name << " = " << FormatValue(TypeOf(field.ref), Read(field.ref, false)) << '\n';
  }
  // Listing needs the host to expose the store's contents. Without that the store lines are left
  // out, although `get store.KEY` still works through the store itself.
  if (host_->storeContents != nullptr) {
    for (const auto& [key, value] : host_->storeContents->values()) {
      out_ << "store." << key << " = " << value << '\n';
    }
  }
  for (const auto& [name, what] : kObservations) {
    // Asked first because Observe dereferences the record, which is null on a host that does not
    // keep it.
    if (Observable(what)) out_ << name << " = " << Observe(what, false) << '\n';
  }
  return Ok();
}

// Tells whether the host supplies this record. Observe and AdvertsSeen do not check for
// themselves, so this must be asked before either is reached; Resolve and Dump do so.
bool Run::Observable(Observation what) const {
  const ScriptObservations& o = host_->observations;
  switch (what) {
    case Observation::Sounds:
      return o.sounds != nullptr;
    case Observation::Events:
      return o.events != nullptr;
    case Observation::Log:
      return o.log != nullptr;
    case Observation::Links:
      return o.links != nullptr;
    case Observation::Adverts:
      return static_cast<bool>(o.advertsShown);
  }
  return false;
}

// Tries the store prefix, then the observations, then the name table, so an earlier kind hides a
// later one of the same name. On failure error says why and nothing is returned.
std::optional<Target> Run::Resolve(std::string_view name, Status& error) {
  constexpr std::string_view kStorePrefix = "store.";
  // The name must be longer than the prefix, so a bare `store.` falls through to the other
  // lookups. Whatever follows the prefix is accepted as a key without checking that the store
  // holds it.
  if (name.size() > kStorePrefix.size() && name.substr(0, kStorePrefix.size()) == kStorePrefix) {
    return Target{std::string(name), StoreKey{std::string(name.substr(kStorePrefix.size()))}};
  }
  for (const auto& [observationName, what] : kObservations) {
    if (name != observationName) continue;
    if (!Observable(what)) {
      error = NotAvailable(name);
      return std::nullopt;
    }
    return Target{std::string(name), what};
  }
  const NamedField* field = names_->Find(name);
  if (field == nullptr) {
    error = Bad("unknown name " + Quote(name));
    return std::nullopt;
  }
  if (std::holds_alternative<Disconnected>(field->ref)) {
    error = Bad(field->name + " is not connected to a control");
    return std::nullopt;
  }
  if (std::holds_alternative<Unavailable>(field->ref)) {
    error = NotAvailable(field->name);
    return std::nullopt;
  }
  return Target{field->name, field->ref};
}

// Turns a place into a Value in the alternative that TypeOf promises for it. Text is copied into a
// std::string, so the result stays as it was read when later frames change the field.
Value Run::Read(const Place& place, bool consume) {
  return std::visit(
      Overloaded{
          [](const FieldRef& ref) {
            return std::visit(Overloaded{
                                  [](int* p) { return Value(static_cast<double>(*p)); },
                                  [](float* p) { return Value(static_cast<double>(*p)); },
                                  [](bool* p) { return Value(*p); },
                                  [](Color* p) { return Value(*p); },
                                  [](Text* p) { return Value(std::string(p->view())); },
                                  [](const std::string_view* p) { return Value(std::string(*p)); },
                                  [](GameState* p) { return Value(*p); },
                                  [](MusicSource* p) { return Value(p->IsPlaying()); },
                                  [](Disconnected) { return Value(std::string()); },
                                  [](Unavailable) { return Value(std::string()); },
                              },
                              ref);
          },
          [this](const StoreKey& key) { return Value(static_cast<double>(host_->store.GetInt(key.key))); },
          [this, consume](Observation what) {
            // Adverts stay a number here, to be compared as one; Observe would give them as text.
            if (what == Observation::Adverts) return Value(static_cast<double>(AdvertsSeen(consume)));
            return Value(Observe(what, consume));
          },
      },
      place);
}

int Run::AdvertsSeen(bool consume) {
  const int shown = host_->observations.advertsShown();
  // With 5 shown now and 3 at the last consuming read, this gives 2. If the read consumes, the
  // mark moves to 5 and the next read gives 0 until another advert is shown.
  const int since = shown - advertsShownBefore_;
  if (consume) advertsShownBefore_ = shown;
  return since;
}

std::string Join(const std::vector<std::string>& lines) {
  std::string out;
  for (const std::string& line : lines) {
    if (!out.empty()) out += '|';
    out += line;
  }
  return out;
}

// Renders a record as one line: clip names with spaces between them, log lines and links with '|',
// events as `label=value` also with '|', such as `a=1|b=2`. An empty record gives an empty string.
// Clearing comes after the text is built, so nothing is lost by consuming.
std::string Run::Observe(Observation what, bool consume) {
  const ScriptObservations& o = host_->observations;
  std::string out;
  switch (what) {
    case Observation::Sounds:
      for (Clip clip : o.sounds->played()) {
        if (!out.empty()) out += ' ';
        out += ClipOperationName(clip);
      }
      if (consume) o.sounds->ClearPlayed();
      break;
    case Observation::Events:
      for (const RecordingStats::Entry& event : o.events->events) {
        if (!out.empty()) out += '|';
        out += std::string(event.label.view()) + '=' + std::to_string(event.value);
      }
      if (consume) o.events->events.clear();
      break;
    case Observation::Log:
      out = Join(o.log->lines);
      if (consume) o.log->lines.clear();
      break;
    case Observation::Links:
      out = Join(o.links->opened);
      if (consume) o.links->opened.clear();
      break;
    case Observation::Adverts:
      // Reached from Dump, which prints all observations through this function; Read takes the
      // numeric path instead.
      out = std::to_string(AdvertsSeen(consume));
      break;
  }
  return out;
}

// Puts the value straight into the game's own field, or hands it to the store or the music source.
// The value must have been parsed for this target's type, otherwise std::get throws.
Status Run::Write(const Target& target, const Value& value) {
  // The answer for observations and for string_view fields, which can be read and compared but not
  // set.
  const auto readOnly = [&target] { return Bad(target.name + " cannot be set"); };
  return std::visit(Overloaded{
                        [&](const FieldRef& ref) {
                          return std::visit(Overloaded{
                                                [&](int* p) {
                                                  *p = static_cast<int>(std::get<double>(value));
                                                  return Ok();
                                                },
                                                [&](float* p) {
                                                  *p = static_cast<float>(std::get<double>(value));
                                                  return Ok();
                                                },
                                                [&](bool* p) {
                                                  *p = std::get<bool>(value);
                                                  return Ok();
                                                },
                                                [&](Color* p) {
                                                  *p = std::get<Color>(value);
                                                  return Ok();
                                                },
                                                [&](Text* p) {
                                                  p->Set(std::get<std::string>(value));
                                                  return Ok();
                                                },
                                                [&](const std::string_view*) { return readOnly(); },
                                                [&](GameState* p) {
                                                  *p = std::get<GameState>(value);
                                                  return Ok();
                                                },
                                                [&](MusicSource* p) {
                                                  std::get<bool>(value) ? p->Play() : p->Stop();
                                                  return Ok();
                                                },
                                                [&](Disconnected) { return readOnly(); },
                                                [&](Unavailable) { return readOnly(); },
                                            },
                                            ref);
                        },
                        [&](const StoreKey& key) {
                          // The double came from ParseInt, so the cast back to int is exact.
                          host_->store.SetInt(key.key, static_cast<int>(std::get<double>(value)));
                          return Ok();
                        },
                        [&](Observation) { return readOnly(); },
                    },
                    target.place);
}

// The single way for a script to advance the game: `frame`, `frames`, `until` and `play` all come
// through here.
void Run::RunFrame(float seconds) { host_->frame(seconds); }

// The headless game a script runs on by default, rebuilt by restart with the
// store carried over.
class HeadlessSession {
 public:
  HeadlessSession() { Start(nullptr); }
  ScriptHost& host() { return *host_; }

 private:
  ScriptHost* Start(const MemoryStore* carriedStore) {
    // The new game is built while the old one still exists, because carriedStore points into the
    // old one, which is destroyed when run_ is assigned below. It gets kDefaultSeed again,
    // whatever `seed` had set before.
    auto next = std::make_unique<HeadlessGame>(kDefaultSeed, carriedStore);
    // The host whose restart is running stays alive until the next restart.
    retired_ = std::move(host_);
    run_ = std::move(next);
    HeadlessPlatform& platform = run_->platform;
    host_ = std::make_unique<ScriptHost>(run_->game, platform.random, platform.store);
    ScriptHost& host = *host_;
    host.featureMusic = &platform.audio.feature_music;
    host.nudgeMusic = &platform.audio.nudge_music;
    // The callbacks capture the session and go through run_, so the session must stay at its
    // address for as long as its host is in use.
    host.frame = [this](float seconds) { run_->game.Frame(seconds); };
    host.observations.sounds = &platform.audio;
    host.observations.events = &platform.stats;
    host.observations.log = &platform.log;
    host.observations.links = &platform.links;
    host.observations.advertsShown = [this] { return run_->platform.adverts.shown; };
    host.storeContents = &platform.store;
    // Runs inside the host it replaces: Start moves that host to retired_ instead of destroying
    // it, so this function object outlives its own call.
    host.restart = [this] { return Start(&run_->platform.store); };
    return host_.get();
  }

  // Members are destroyed in reverse order, so both hosts go before the game whose parts they were
  // given.
  std::unique_ptr<HeadlessGame> run_;
  std::unique_ptr<ScriptHost> host_;
  std::unique_ptr<ScriptHost> retired_;
};

}  // namespace

int RunScript(std::string_view fileName, std::string_view text, ScriptHost& host, std::ostream& out,
              std::ostream& err) {
  Run run(host, out);
  int lineNumber = 0;
  std::size_t start = 0;
  // A final newline does not add an empty line: "a\n" is one line and "a\nb" is two. Blank lines
  // are counted, so reported numbers match an editor's. Empty text runs nothing and returns
  // kExitOk.
  while (start < text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    ++lineNumber;
    const Status status = run.Execute(text.substr(start, end - start), lineNumber);
    if (!status.ok()) {
      // Whatever of the script the reason quotes, the line reaches the terminal as one line of text.
      err << EscapeForLine(fileName) << ':' << lineNumber << ": " << EscapeForLine(status.reason) << '\n';
      return status.code;
    }
    // Steps over the newline. After a last line without one, start passes the end of the text and
    // the loop stops.
    start = end + 1;
  }
  return kExitOk;
}

int RunScript(std::string_view fileName, std::string_view text, std::ostream& out, std::ostream& err) {
  // A fresh game for this one script, gone when the call returns; nothing in its store carries
  // over to another call.
  HeadlessSession session;
  return RunScript(fileName, text, session.host(), out, err);
}

int RunScriptFile(const std::string& path, ScriptHost& host, std::ostream& out, std::ostream& err) {
  std::string error;
  const std::optional<std::string> text = ReadWholeFile(path, kScriptFile, error);
  if (!text) {
    // No line of the script has run yet, so the message has no line number; the exit code is the
    // one for a bad script.
    err << EscapeForLine(path) << ": " << error << '\n';
    return kExitBadScript;
  }
  // Messages about a script from standard input name it `<stdin>` in place of the dash.
  return RunScript(path == "-" ? "<stdin>" : path, *text, host, out, err);
}

int RunScriptFile(const std::string& path, std::ostream& out, std::ostream& err) {
  HeadlessSession session;
  return RunScriptFile(path, session.host(), out, err);
}

}  // namespace ft::script
