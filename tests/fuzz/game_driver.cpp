/*
 * Turns raw fuzz bytes into a seed and a list of game actions, plays them on a headless game and,
 * for the player reach, checks a set of rules after each frame. The GameDriver constructor decodes
 * the whole input first; Run then seeds the random source and applies the actions in order until
 * they or the frame limit run out. A broken rule goes to Fail, which prints the actions so far as
 * a script and aborts. EncodeScript goes the other way, from script text to bytes, with button and
 * field numbers from the same Vocabulary. The constructor, ReadValue and the Put functions
 * therefore share one byte layout and have to change together.
 */
#include "tests/fuzz/game_driver.h"

#include <algorithm>
#include <array>
#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <variant>

#include "script/script_values.h"

namespace ft::fuzz {

namespace {

// The bytes of an input, read front to back; past the end every read is 0.
class ByteReader {
 public:
  explicit ByteReader(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}
  bool done() const { return next_ >= bytes_.size(); }
  std::uint8_t Byte() { return done() ? 0 : bytes_[next_++]; }
  // The first byte read becomes the highest, the order PutWord writes. A word cut short by the end
  // of the input is filled up with zero bytes at its low end.
  std::uint32_t Word() {
    std::uint32_t w = 0;
    for (int i = 0; i < 4; ++i) w = (w << 8) | Byte();
    return w;
  }

 private:
  std::span<const std::uint8_t> bytes_;
  std::size_t next_ = 0;
};

// The action bytes. A press names a button (or the close key after the last
// one); a frame byte names a length; a run byte also names a length and is
// followed by its count. The internal reach reads the high half as calls and
// writes; the player reach reads it as presses again.
constexpr std::uint8_t kFrameByte = 0x40;
// Bytes 0x40 to 0x7F share the top bits 01, which the decoder tests first; the high four bits then
// tell a run (0x6_) or a long run (0x7_) from a single frame. The low four bits are left for the
// frame length.
constexpr std::uint8_t kRunByte = 0x60;
constexpr std::uint8_t kLongRunByte = 0x70;
constexpr std::uint8_t kOperationByte = 0x80;
constexpr std::uint8_t kSetByte = 0xC0;
// A long run's count byte stands for 16 to 4096 frames in steps of 16, so two bytes can reach far
// into a game.
constexpr std::uint32_t kLongRunUnit = 16;

// Values a write picks from before it takes raw bytes: the edges of every
// range the game uses and of the types themselves.
constexpr std::array<int, 20> kEdgeInts = {
    INT_MIN, INT_MIN + 1, -1000000, -27, -26, -17, -16, -2, -1, 0, 1, 2, 3, 6, 15, 16, 17, 26, 27, INT_MAX};
// 2147483648.0f is the first float too large for an int, and -2147483904.0f is the first one below
// INT_MIN.
constexpr std::array<float, 16> kEdgeFloats = {
    0.0f,   -0.0f, 1.0f,   -1.0f,   0.5f,     26.0f,         27.0f,          -26.0f,
    1e-30f, 1e30f, -1e30f, FLT_MAX, -FLT_MAX, 2147483648.0f, -2147483904.0f, FLT_TRUE_MIN};

int EdgeOrRawInt(ByteReader& in) {
  // The top bit of the first byte chooses between table and raw value. Pick 25 gives 25 % 20 = 5,
  // so -17, and uses one byte; a pick of 0x80 or more uses four further bytes. Once the input has
  // run out the pick is 0, which gives INT_MIN.
  const std::uint8_t pick = in.Byte();
  if (pick < 0x80) return kEdgeInts[pick % kEdgeInts.size()];
  const std::uint32_t raw = in.Word();
  int value;
  // Copying the bits gives the int with the same pattern for any word, with no conversion of
  // values above INT_MAX.
  std::memcpy(&value, &raw, sizeof value);
  return value;
}

// Finite values only: a script cannot write inf or nan either.
float EdgeOrRawFloat(ByteReader& in) {
  const std::uint8_t pick = in.Byte();
  if (pick < 0x80) return kEdgeFloats[pick % kEdgeFloats.size()];
  const std::uint32_t raw = in.Word();
  float value;
  std::memcpy(&value, &raw, sizeof value);
  // A raw word that spells inf or nan still yields a usable value, chosen by the word itself so
  // that the same input decodes the same way. Infinity is 0x7F800000, whose remainder by 16 is 0,
  // so it becomes 0.0.
  return std::isfinite(value) ? value : kEdgeFloats[raw % kEdgeFloats.size()];
}

// Has to name the same kinds as ReadValue, Assign and PutValue. ReadValue takes whatever it does
// not recognise for a bool or a music source, so a kind added here alone would be given a value of
// the wrong type.
bool Settable(const script::FieldRef& ref) {
  return std::holds_alternative<int*>(ref) || std::holds_alternative<float*>(ref) ||
         std::holds_alternative<bool*>(ref) || std::holds_alternative<Color*>(ref) ||
         std::holds_alternative<GameState*>(ref) || std::holds_alternative<Text*>(ref) ||
         std::holds_alternative<MusicSource*>(ref);
}

// Reads a value of the field's type.
FieldValue ReadValue(const script::FieldRef& ref, ByteReader& in) {
  if (std::holds_alternative<int*>(ref)) return EdgeOrRawInt(in);
  if (std::holds_alternative<float*>(ref)) return EdgeOrRawFloat(in);
  if (std::holds_alternative<Color*>(ref)) {
    // Braces evaluate their items from left to right, so the four channels take their bytes in a
    // fixed order. PutValue writes them in that order.
    return Color{EdgeOrRawFloat(in), EdgeOrRawFloat(in), EdgeOrRawFloat(in), EdgeOrRawFloat(in)};
  }
  if (std::holds_alternative<GameState*>(ref)) return static_cast<GameState>(in.Byte() % kGameStateCount);
  if (std::holds_alternative<Text*>(ref)) {
    // The length can go past kCapacity by up to seven, so the field's Set also meets texts longer
    // than that. PutValue uses the same limit, which keeps the remainder here equal to the length
    // it wrote.
    std::string text(in.Byte() % (Text::kCapacity + 8), ' ');
    for (char& c : text) {
      c = static_cast<char>(in.Byte());
      if (c == '\n' || c == '\r') c = ' ';  // a script value is one line
    }
    return text;
  }
  return (in.Byte() & 1) != 0;  // a bool, or a music source playing
}

// Joins several lambdas into one callable, so that std::visit picks the lambda by the type the
// variant holds.
template <typename... F>
struct Overloaded : F... {
  using F::operator()...;
};
// Lets the compiler work out the template arguments from the lambdas in the braces.
template <typename... F>
Overloaded(F...) -> Overloaded<F...>;

// The value must be of the type ReadValue makes for this kind of field, since std::get throws on
// another one. A music source is driven by a bool: true plays, false stops. Kinds that Settable
// turns down fall to the last lambda and are left alone.
void Assign(const script::FieldRef& ref, const FieldValue& value) {
  std::visit(Overloaded{
                 [&](int* p) { *p = std::get<int>(value); },
                 [&](float* p) { *p = std::get<float>(value); },
                 [&](bool* p) { *p = std::get<bool>(value); },
                 [&](Color* p) { *p = std::get<Color>(value); },
                 [&](GameState* p) { *p = std::get<GameState>(value); },
                 [&](Text* p) { p->Set(std::get<std::string>(value)); },
                 [&](MusicSource* p) { std::get<bool>(value) ? p->Play() : p->Stop(); },
                 [](auto) {},
             },
             ref);
}

// The value as a script's set writes it.
std::string ScriptValue(const script::FieldRef& ref, const FieldValue& value) {
  // Has to come before the visit: a music source's value is held as a bool and would otherwise be
  // written as one, while PutValue looks for the word "playing".
  if (std::holds_alternative<MusicSource*>(ref)) return std::get<bool>(value) ? "playing" : "stopped";
  return std::visit(Overloaded{
                        [](int v) { return std::to_string(v); },
                        [](float v) { return script::FormatFloat(v); },
                        [](bool v) { return std::string(script::FormatBool(v)); },
                        [](const Color& v) { return script::FormatColor(v); },
                        [](GameState v) { return std::string(StateName(v)); },
                        [](const std::string& v) { return script::ScriptLiteral(v); },
                    },
                    value);
}

// Gathers a controller's lamps and named colours from its field list. A
// lamp is a button's image, a reel highlight, a board image, or a board
// label other than the hi-lo number (the board's step lamps and the label
// lit in the jackpot animation).
class LampCollector {
 public:
  LampCollector(std::string prefix, bool board) : prefix_(std::move(prefix)), board_(board) {}

  // A field that is itself a Color is one of the controller's named colours, not a lamp; these
  // make up the palette the lamps are checked against.
  void operator()(std::string_view, Color& color) { named.push_back(&color); }
  void operator()(std::string_view name, Button* button) {
    if (button != nullptr) Add(name, &button->image.color);
  }
  void operator()(std::string_view name, Image* image) {
    if (image != nullptr && (board_ || name == "reelHighlight")) Add(name, &image->color);
  }
  void operator()(std::string_view name, Label* label) {
    if (label != nullptr && board_ && name != "hiloText") Add(name, &label->color);
  }
  template <typename X, std::size_t N>
  void operator()(std::string_view name, std::array<X, N>& items) {
    // Calls back into the overloads, so the element type decides whether an item counts as a lamp.
    // The items of one array share its name in reports.
    for (X& item : items) (*this)(name, item);
  }
  // Takes the fields of other types and ignores them, so that VisitFields can hand over a
  // controller's whole field list.
  template <typename T>
  void operator()(std::string_view, T&) {}

  struct Found {
    std::string name;
    // Points at the live colour in the game, not at a copy, so later checks see what the lamp
    // shows at that moment.
    const Color* color;
  };
  std::vector<Found> lamps;
  std::vector<const Color*> named;

 private:
  void Add(std::string_view name, const Color* color) {
    lamps.push_back(Found{prefix_ + std::string(name), color});
  }
  std::string prefix_;
  bool board_;
};

// Adds up over all inputs of the process, not over one game.
std::uint64_t g_checkedFrames = 0;

void PrintCheckedFrames() {
  std::fprintf(stderr, "frames checked: %llu\n", static_cast<unsigned long long>(g_checkedFrames));
}

// The inputs a target's reader was given and took, named for the line
// printed at the end.
const char* g_acceptedWhat = "inputs";
std::uint64_t g_given = 0, g_taken = 0;

void PrintAccepted() {
  // The test for zero keeps the share from dividing by zero. Taking 3 of 4 prints 75.0%.
  std::fprintf(stderr, "%s accepted: %llu of %llu (%.1f%%)\n", g_acceptedWhat,
               static_cast<unsigned long long>(g_taken), static_cast<unsigned long long>(g_given),
               g_given > 0 ? 100.0 * static_cast<double>(g_taken) / static_cast<double>(g_given) : 0.0);
}

}  // namespace

void CountCheckedFrames(std::uint64_t frames) {
  // A function's static is initialised once, so the exit handler is registered on the first call
  // and the total is printed once, however many inputs run. A process ended by std::abort does not
  // run exit handlers and prints no total.
  static const bool registered = [] { return std::atexit(PrintCheckedFrames) == 0; }();
  (void)registered;
  g_checkedFrames += frames;
}

void CountAccepted(const char* what, bool taken) {
  static const bool registered = [] { return std::atexit(PrintAccepted) == 0; }();
  (void)registered;
  // The pointer is kept, not the text, so what has to live until the process exits, as a string
  // literal does. There is one pair of counters, so the label of the last call names the whole
  // total.
  g_acceptedWhat = what;
  ++g_given;
  if (taken) ++g_taken;
}

// Gives buttons and settable fields the numbers that the action bytes use. The pointers lead into
// the given run's game, which has to outlive this object. Numbers follow the order of the layout's
// entries and of the name table, so a change in either order changes what a stored input means.
Vocabulary::Vocabulary(script::HeadlessGame& run)
    : names(run.game, &run.platform.audio.feature_music, &run.platform.audio.nudge_music) {
  for (const ControlEntry& e : run.game.layout.entries()) {
    if (e.kind != ControlKind::Button) continue;
    // The test of the kind above makes this cast valid. The two lists grow together, so one index
    // serves for the button and its name.
    buttons.push_back(static_cast<const Button*>(e.control));
    buttonNames.push_back(e.name);
  }
  for (std::size_t i = 0; i < names.fields().size(); ++i) {
    // Stores positions in the full field list, so a decoded number goes through this table before
    // it reaches names.fields().
    if (Settable(names.fields()[i].ref)) settable.push_back(i);
  }
}

// Sorts the lamps into three groups, each with the colours its lamps may show. The palettes are
// copied here, before the driver applies an action, so a named colour that changes during play
// does not widen what Check accepts.
Invariants::Invariants(Game& game, const script::NameTable& names) : game_(game) {
  LampCollector reel("reel.", false);
  game.reel.VisitFields(reel);
  LampCollector board("board.", true);
  game.board.VisitFields(board);
  // The hi, lo and step buttons are lit by both controllers, so they may
  // show the named colours of either.
  const auto litByBoth = [&](const Color* color) {
    for (const auto& found : board.lamps) {
      // Compares addresses: a lamp is shared when both controllers point at the same colour in
      // memory, not when two lamps happen to look alike.
      if (found.color == color) return true;
    }
    return false;
  };
  LampGroup reelOnly, boardOnly, both;
  for (const Color* c : reel.named) reelOnly.palette.push_back(*c);
  for (const Color* c : board.named) boardOnly.palette.push_back(*c);
  both.palette = reelOnly.palette;
  both.palette.insert(both.palette.end(), boardOnly.palette.begin(), boardOnly.palette.end());
  for (const auto& found : reel.lamps) {
    LampGroup& group = litByBoth(found.color) ? both : reelOnly;
    group.lamps.push_back(found.color);
    group.names.push_back(found.name);
  }
  for (const auto& found : board.lamps) {
    // Shared lamps already went into the group for both, with both palettes. Adding them here as
    // well would test them against the board's colours alone and report a colour the reel
    // controller may rightly show.
    if (std::find(both.lamps.begin(), both.lamps.end(), found.color) != both.lamps.end()) continue;
    boardOnly.lamps.push_back(found.color);
    boardOnly.names.push_back(found.name);
  }
  lampGroups_ = {std::move(reelOnly), std::move(boardOnly), std::move(both)};
  for (const script::NamedField& field : names.fields()) {
    if (float* const* p = std::get_if<float*>(&field.ref)) {
      // Keeps pointers to the float fields, so Check reads their current values without searching
      // the name table again after each frame.
      floats_.push_back(*p);
      floatNames_.push_back(field.name);
    }
  }
}

// Returns the first broken rule as text, or an empty string when they all hold; Frame takes an
// empty string to mean no fault. It reads the game and changes nothing.
std::string Invariants::Check() const {
  const SharedState& s = game_.shared;
  const auto outside = [](int value, int lo, int hi) { return value < lo || value > hi; };
  if (s.plays < 0) return "plays is negative: " + std::to_string(s.plays);
  if (s.bank < 0) return "bank is negative: " + std::to_string(s.bank);
  // Skill Shot shows a trail at -1 while its lamp runs below the first step.
  for (int t = 1; t <= 3; ++t) {
    const int value = t == 1 ? s.trail1 : t == 2 ? s.trail2 : s.trail3;
    if (outside(value, -1, 16)) return "trail" + std::to_string(t) + " is " + std::to_string(value);
  }
  if (outside(s.steps, 0, 3)) return "steps is " + std::to_string(s.steps);
  // Compared as a number, because an enum variable can hold a value that none of its names stands
  // for.
  if (outside(static_cast<int>(s.gameState), 0, kGameStateCount - 1)) {
    return "gameState is no state: " + std::to_string(static_cast<int>(s.gameState));
  }
  for (std::size_t i = 0; i < floats_.size(); ++i) {
    if (!std::isfinite(*floats_[i])) return floatNames_[i] + " is not finite";
  }
  const float positions[] = {game_.reel.reel1Position, game_.reel.reel2Position, game_.reel.reel3Position};
  for (int r = 0; r < 3; ++r) {
    const float p = positions[r];
    // A reel rests on whole positions from 1 to 26. 13.5 lies within the range but differs from
    // its floor, 13, and is reported.
    if (p < 1 || p > 26 || p != std::floor(p)) {
      return "reel" + std::to_string(r + 1) + "Position is off its strip: " + script::FormatFloat(p);
    }
  }
  for (const LampGroup& group : lampGroups_) {
    for (std::size_t i = 0; i < group.lamps.size(); ++i) {
      const Color& shown = *group.lamps[i];
      // The colour has to equal a palette entry exactly; a blend between two named colours counts
      // as a fault.
      if (std::find(group.palette.begin(), group.palette.end(), shown) == group.palette.end()) {
        return group.names[i] + " shows " + script::FormatColor(shown) + ", none of its controller's colours";
      }
    }
  }
  return {};
}

// Only decodes; nothing is played until Run. The vocabulary is built from run_ and the invariants
// from words_, so the members have to be declared in that order, since that is the order in which
// they are initialised.
GameDriver::GameDriver(Reach reach, std::span<const std::uint8_t> bytes)
    : reach_(reach), words_(run_), invariants_(run_.game, words_.names) {
  ByteReader in(bytes);
  // The seed comes first, highest byte first, so 0 0 0 0 0 0 0 1 is seed 1. An input of eight
  // bytes or fewer gives a seed and no actions.
  for (int i = 0; i < 8; ++i) input_.seed = (input_.seed << 8) | in.Byte();
  while (!in.done()) {
    const std::uint8_t b = in.Byte();
    Action a;
    // Tested before the frame and press bytes. With the player reach a byte from 0x80 up falls
    // through to the press branch, where the mask drops its top bits: 0x85 presses the same button
    // as 0x05.
    if (b >= kOperationByte && reach_ == Reach::Internal) {
      if (b < kSetByte) {
        a.kind = Action::Kind::Operation;
        a.index = in.Byte() % kOperationCount;
      } else {
        a.kind = Action::Kind::SetField;
        // Read in a statement of its own because the operands of | have no fixed order; two reads
        // in one expression could swap the high and low byte.
        const std::size_t high = in.Byte();
        const std::size_t pick = (high << 8) | in.Byte();
        a.index = words_.settable[pick % words_.settable.size()];
        // How many bytes a value takes depends on its field, so it has to be read here for the
        // next action to start at the right byte.
        a.value = ReadValue(words_.names.fields()[a.index].ref, in);
      }
    } else if ((b & 0xC0) == kFrameByte) {
      a.kind = Action::Kind::Frames;
      a.seconds = kFrameLengths[(b & 0x0F) % std::size(kFrameLengths)];
      // The count byte is one less than the number of frames, so no run is empty: 0x60 0x09 is 10
      // frames, and 0x70 0x03 is 16 * 4 = 64.
      if ((b & 0xF0) == kRunByte) a.count = 1u + in.Byte();
      if ((b & 0xF0) == kLongRunByte) a.count = kLongRunUnit * (1u + in.Byte());
    } else {
      // The extra choice after the last button is the close key. With 10 buttons, 0x0A picks the
      // close key and 0x0B wraps round to button 0.
      const std::size_t pick = (b & 0x3F) % (words_.buttons.size() + 1);
      a.kind = pick == words_.buttons.size() ? Action::Kind::CloseKey : Action::Kind::Press;
      a.index = pick;
    }
    input_.actions.push_back(std::move(a));
  }
}

std::uint64_t GameDriver::Run() {
  // Seeding before the first action makes the same bytes play the same game again.
  run_.platform.random.Reseed(input_.seed);
  // The position is a member because Fail needs it to print the script up to the action being
  // applied.
  for (current_ = 0; current_ < input_.actions.size() && frames_ < kMaxFramesPerInput; ++current_) {
    Apply(input_.actions[current_]);
  }
  return frames_;
}

void GameDriver::Apply(const Action& a) {
  Game& game = run_.game;
  switch (a.kind) {
    case Action::Kind::Press:
      game.Press(*words_.buttons[a.index]);
      break;
    case Action::Kind::CloseKey:
      // Escape closes the credits, else the rate prompt.
      if (game.layout.CreditsCanvas.visible) {
        game.Invoke(Operation::HideCredits);
      } else if (game.layout.RateMyAppCanvas.visible) {
        game.Invoke(Operation::HideRateMyApp);
      }
      break;
    case Action::Kind::Frames:
      // The limit is tested inside the run too, as one long run may ask for 4096 frames and would
      // otherwise carry the game past it.
      for (std::uint32_t i = 0; i < a.count && frames_ < kMaxFramesPerInput; ++i) Frame(a.seconds);
      break;
    case Action::Kind::Operation:
      game.Invoke(static_cast<Operation>(a.index));
      break;
    case Action::Kind::SetField:
      Assign(words_.names.fields()[a.index].ref, a.value);
      break;
  }
}

void GameDriver::Frame(float seconds) {
  run_.game.Frame(seconds);
  ++frames_;
  // A write of the internal reach can itself put a field outside its range, so a broken rule there
  // says nothing about the game. That reach goes without the rules and finds crashes alone.
  if (reach_ != Reach::Player) return;
  const std::string fault = invariants_.Check();
  if (!fault.empty()) Fail(fault);
}

// The script ends with the action being applied. If that is a run of frames it is printed with its
// full count, though the fault may have come earlier in the run; the frame number in the first
// line tells where.
void GameDriver::Fail(std::string_view what) const {
  std::fprintf(stderr, "after frame %llu: %.*s\nThe input as a script:\n%s",
               static_cast<unsigned long long>(frames_), static_cast<int>(what.size()), what.data(),
               Script(current_ + 1).c_str());
  std::abort();
}

std::string GameDriver::Script(std::size_t actionCount) const {
  std::string out = "seed " + std::to_string(input_.seed) + "\n";
  for (std::size_t i = 0; i < actionCount && i < input_.actions.size(); ++i) {
    const Action& a = input_.actions[i];
    switch (a.kind) {
      case Action::Kind::Press:
        out += "press " + std::string(words_.buttonNames[a.index]) + "\n";
        break;
      case Action::Kind::CloseKey:
        // Which operation the key calls depends on what is visible at that moment, which this
        // listing does not follow, so it is written as a script comment.
        out += "# the close key: HideCredits while the credits show, else HideRateMyApp\n";
        break;
      case Action::Kind::Frames:
        out += (a.count == 1 ? "frame " : "frames " + std::to_string(a.count) + " ") +
               script::FormatFloat(a.seconds) + "\n";
        break;
      case Action::Kind::Operation:
        // An operation is written with the same command as a button; EncodeScript tries buttons
        // first and operations after them.
        out += "press " + std::string(OperationName(static_cast<Operation>(a.index))) + "\n";
        break;
      case Action::Kind::SetField: {
        const script::NamedField& field = words_.names.fields()[a.index];
        out += "set " + field.name + " " + ScriptValue(field.ref, a.value) + "\n";
        break;
      }
    }
  }
  return out;
}

namespace {

// Writes the bytes that ReadValue reads back as the value: raw words, which
// never fall back to the edge tables.
void PutWord(std::vector<std::uint8_t>& out, std::uint32_t w) {
  // Highest byte first, as ByteReader::Word expects; the cast keeps the low eight bits of each
  // shifted word.
  for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<std::uint8_t>(w >> shift));
}
void PutInt(std::vector<std::uint8_t>& out, int v) {
  std::uint32_t w;
  std::memcpy(&w, &v, sizeof w);
  // A first byte of 0x80 tells EdgeOrRawInt to take the raw word, so 5 becomes 80 00 00 00 05.
  out.push_back(0x80);
  PutWord(out, w);
}
void PutFloat(std::vector<std::uint8_t>& out, float v) {
  std::uint32_t w;
  std::memcpy(&w, &v, sizeof w);
  // The same mark for EdgeOrRawFloat: 1.0 becomes 80 3F 80 00 00.
  out.push_back(0x80);
  PutWord(out, w);
}

// The value text of a script's set for the field, or false when it does not
// read as the field's type.
bool PutValue(std::vector<std::uint8_t>& out, const script::FieldRef& ref, const std::string& text) {
  if (std::holds_alternative<int*>(ref)) {
    const auto v = script::ParseInt(text);
    if (v) PutInt(out, *v);
    return v.has_value();
  }
  if (std::holds_alternative<float*>(ref)) {
    const auto v = script::ParseFloat(text);
    if (v) PutFloat(out, *v);
    return v.has_value();
  }
  if (std::holds_alternative<Color*>(ref)) {
    const auto v = script::ParseColor(text);
    if (v) {
      for (float channel : {v->r, v->g, v->b, v->a}) PutFloat(out, channel);
    }
    return v.has_value();
  }
  if (std::holds_alternative<GameState*>(ref)) {
    const auto v = ParseState(text);
    if (v) out.push_back(static_cast<std::uint8_t>(*v));
    return v.has_value();
  }
  if (std::holds_alternative<Text*>(ref)) {
    // ReadValue takes the length modulo this limit, so a longer text would read back shorter and
    // its leftover bytes would be taken for actions.
    if (text.size() >= Text::kCapacity + 8) return false;
    out.push_back(static_cast<std::uint8_t>(text.size()));
    out.insert(out.end(), text.begin(), text.end());
    return true;
  }
  if (std::holds_alternative<MusicSource*>(ref)) {
    // Any word other than "playing" counts as stopped, so a music source's value is not refused.
    out.push_back(text == "playing" ? 1 : 0);
    return true;
  }
  const auto v = script::ParseBool(text);
  if (v) out.push_back(*v ? 1 : 0);
  return v.has_value();
}

// The frame byte whose length is nearest to seconds.
std::uint8_t LengthCode(float seconds) {
  std::uint8_t best = 0;
  for (std::uint8_t i = 1; i < std::size(kFrameLengths); ++i) {
    // The strict comparison keeps the earlier entry on a tie. The index is merged into the low
    // four bits of a frame byte, so kFrameLengths can have at most 16 entries.
    if (std::fabs(kFrameLengths[i] - seconds) < std::fabs(kFrameLengths[best] - seconds)) best = i;
  }
  return best;
}

// Writes long runs first and the rest as one short run or a single frame. 250 frames become 15
// units (240 frames) and a run of 10; a count of 0 writes nothing.
void PutFrames(std::vector<std::uint8_t>& out, std::uint64_t count, float seconds) {
  const std::uint8_t length = LengthCode(seconds);
  while (count >= kLongRunUnit) {
    // One byte holds units - 1, so a long run ends at 256 units, or 4096 frames. 5000 frames take
    // one of those, a second of 56 units (896) and a run of 8.
    const std::uint64_t units = std::min<std::uint64_t>(count / kLongRunUnit, 256);
    out.push_back(kLongRunByte | length);
    out.push_back(static_cast<std::uint8_t>(units - 1));
    count -= units * kLongRunUnit;
  }
  if (count > 1) {
    out.push_back(kRunByte | length);
    out.push_back(static_cast<std::uint8_t>(count - 1));
  } else if (count == 1) {
    out.push_back(kFrameByte | length);
  }
}

}  // namespace

// Builds a game just for its vocabulary, so that the numbers written are the ones a GameDriver
// reads. Lines that have no form in bytes for the given reach are dropped, and the rest still goes
// in.
std::vector<std::uint8_t> EncodeScript(std::string_view script, Reach reach) {
  script::HeadlessGame run;
  Vocabulary words(run);
  // Looks for a button of that name, then for one bound to an operation of that name. A script
  // that presses an operation thus becomes a real button press where there is one, which the
  // player reach can express too.
  const auto buttonIndex = [&](std::string_view op) -> std::optional<std::size_t> {
    for (std::size_t i = 0; i < words.buttons.size(); ++i) {
      if (words.buttonNames[i] == op) return i;
    }
    for (const Binding& binding : run.game.layout.bindings()) {
      for (Operation bound : binding.operations) {
        if (OperationName(bound) != op) continue;
        for (std::size_t i = 0; i < words.buttons.size(); ++i) {
          if (words.buttons[i] == binding.button) return i;
        }
      }
    }
    return std::nullopt;
  };

  std::vector<std::uint8_t> out(8, 0);
  out[7] = 1;  // the runner's default seed
  std::size_t start = 0;
  while (start < script.size()) {
    std::size_t end = script.find('\n', start);
    if (end == std::string_view::npos) end = script.size();
    const std::string_view line = script::Trim(script.substr(start, end - start));
    start = end + 1;
    const auto [command, args] = script::SplitFirstWord(line);
    const auto argv = script::Words(args);
    const float defaultLength = 0.02f;
    if (command == "seed" && argv.size() == 1) {
      if (const auto seed = script::ParseUnsigned(argv[0])) {
        // Overwrites the eight bytes at the front wherever the line stands in the script, so the
        // last readable seed counts. Seed 258 ends in the bytes 1 and 2.
        for (int i = 0; i < 8; ++i)
          out[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(*seed >> (56 - 8 * i));
      }
    } else if (command == "frame") {
      const auto seconds = argv.empty() ? std::optional<float>(defaultLength) : script::ParseFloat(argv[0]);
      PutFrames(out, 1, seconds.value_or(defaultLength));
    } else if (command == "frames" && !argv.empty()) {
      const auto count = script::ParseUnsigned(argv[0]);
      const auto seconds =
          argv.size() > 1 ? script::ParseFloat(argv[1]) : std::optional<float>(defaultLength);
      // An unreadable count becomes one frame. The cap matches the driver's own limit, beyond
      // which further frames would not be played.
      PutFrames(out, std::min<std::uint64_t>(count.value_or(1), kMaxFramesPerInput),
                seconds.value_or(defaultLength));
    } else if (command == "until") {
      // The bytes cannot hold a condition, so waiting becomes a fixed number of frames: the last
      // argument when there are more than two, else 100, and 400 at most.
      const auto max = argv.size() > 2 ? script::ParseUnsigned(argv.back()) : std::nullopt;
      PutFrames(out, std::min<std::uint64_t>(max.value_or(100), 400), defaultLength);
    } else if (command == "play") {
      // Stands in for the play command with 25 rounds of start, 250 frames, collect and 50 frames,
      // 7500 frames together. It relies on the layout having both buttons.
      for (int spin = 0; spin < 25; ++spin) {
        out.push_back(static_cast<std::uint8_t>(*buttonIndex("StartButton")));
        PutFrames(out, 250, defaultLength);
        out.push_back(static_cast<std::uint8_t>(*buttonIndex("CollectButton")));
        PutFrames(out, 50, defaultLength);
      }
    } else if (command == "press" && argv.size() == 1) {
      if (const auto button = buttonIndex(argv[0])) {
        // The bare index is the press byte, which holds for indexes below 0x40; from there on the
        // byte would read as a frame.
        out.push_back(static_cast<std::uint8_t>(*button));
      } else if (reach == Reach::Internal) {
        if (const auto op = ParseOperation(argv[0])) {
          out.push_back(kOperationByte);
          out.push_back(static_cast<std::uint8_t>(*op));
        }
      }
    } else if (command == "set" && reach == Reach::Internal) {
      const auto [name, rest] = script::SplitFirstWord(args);
      script::LiteralError error;
      const auto text = script::ReadRestValue(rest, error);
      for (std::size_t k = 0; text && k < words.settable.size(); ++k) {
        const script::NamedField& field = words.names.fields()[words.settable[k]];
        if (field.name != name) continue;
        // The value is gathered apart, so a text that does not read as the field's type leaves no
        // half-written action in the output.
        std::vector<std::uint8_t> value;
        if (!PutValue(value, field.ref, *text)) break;
        out.push_back(kSetByte);
        // Writes the position in settable, not in the field list, high byte first: 300 becomes 1
        // and 44.
        out.push_back(static_cast<std::uint8_t>(k >> 8));
        out.push_back(static_cast<std::uint8_t>(k));
        out.insert(out.end(), value.begin(), value.end());
      }
    }
  }
  return out;
}

}  // namespace ft::fuzz
