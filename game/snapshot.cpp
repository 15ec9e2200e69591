// Index of this file:
// - The checksum and the bits of a float: Checksum, BitsOf, FloatOf
// - Writing: AppendInt .. AppendQuoted, Writer
// - Walking the values: FieldWalker, VisitControls, VisitValues
// - Reading: Tokens, Parse, Lines, Stager, Applier, CheckHeader,
//   CheckChecksum
// - The entry points: WriteSnapshot, StageSnapshot, ApplySnapshot,
//   ReadSnapshot

#include "game/snapshot.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <initializer_list>
#include <iterator>
#include <string>
#include <type_traits>

#include "board/trail_prizes.h"
#include "game/game.h"
#include "reels/strips.h"

namespace ft {

namespace {

// The fixed words that open a snapshot's lines. The lines come in one order, for writing and
// reading alike: the magic with the format version, one line for each value, the waiting routines,
// the music, the random engine, optionally the recorder with its record, and last the checksum.
// Changing a word here makes the snapshots already written unreadable.
constexpr std::string_view kMagic = "fruit-trails snapshot ";
constexpr std::string_view kChecksumKey = "checksum ";
constexpr std::string_view kWaitingKey = "waiting.";
constexpr std::string_view kMusicKey = "music.";
constexpr std::string_view kRandomKey = "random";
constexpr std::string_view kRecorderKey = "recorder ";
constexpr std::string_view kRecordKey = "record ";
// Whole numbers below this are written in decimal; every other float as its
// bit pattern, so that each value reads back exactly and the common ones
// stay short and readable.
constexpr float kDecimalFloatLimit = 1e7f;

// FNV-1a over little-endian 8-byte words (the tail byte by byte): every step
// is a bijection of the running value, so any one changed word changes the
// sum, and it is eight times quicker than hashing byte by byte.
std::uint64_t Checksum(std::string_view bytes) {
  constexpr std::uint64_t kPrime = 1099511628211ULL;
  std::uint64_t h = 14695981039346656037ULL;
  std::size_t i = 0;
  // Written as i + 8 <= size because size - 8 would wrap round for a text shorter than 8 bytes. A
  // text of 20 bytes takes two words here and leaves 4 bytes to the loop below.
  for (; i + 8 <= bytes.size(); i += 8) {
    std::uint64_t word = 0;
    // Going from the eighth byte down to the first leaves the first byte in the lowest bits,
    // whatever the byte order of the machine, so a snapshot written on one platform checks out on
    // another.
    for (int k = 7; k >= 0; --k)
      word = (word << 8) | static_cast<unsigned char>(bytes[i + static_cast<std::size_t>(k)]);
    h = (h ^ word) * kPrime;
  }
  for (; i < bytes.size(); ++i) h = (h ^ static_cast<unsigned char>(bytes[i])) * kPrime;
  return h;
}

// The web build's standard library has no std::bit_cast.
std::uint32_t BitsOf(float f) {
  std::uint32_t bits = 0;
  // Copying the bytes is the defined way to see a float's bits; reading it through a cast pointer
  // would break the aliasing rules.
  std::memcpy(&bits, &f, sizeof bits);
  return bits;
}
float FloatOf(std::uint32_t bits) {
  float f = 0;
  std::memcpy(&f, &bits, sizeof f);
  return f;
}

// --- Writing -------------------------------------------------------------

void AppendInt(std::string& out, long long v) {
  // The longest long long, with its minus sign, takes 20 characters, so to_chars cannot run out of
  // room and its error code needs no look.
  char buf[24];
  const auto r = std::to_chars(buf, buf + sizeof buf, v);
  out.append(buf, r.ptr);
}

// Writes exactly `digits` digits, from 1 to 16, with leading zeros, because the reader checks the
// length of what it gets. For v 0x0a and 2 digits the shift goes 4, 0 and gives "0a". Bits above
// the asked digits are dropped.
void AppendHex(std::string& out, std::uint64_t v, int digits) {
  static constexpr char kDigits[] = "0123456789abcdef";
  for (int shift = (digits - 1) * 4; shift >= 0; shift -= 4) out += kDigits[(v >> shift) & 0xFu];
}

// Says whether a float may be written in decimal. Below the limit of ten million every whole
// number has its own exact float, as that stays under 2 to the 24th. Minus zero is left out, since
// "0" would read back as plus zero with another bit pattern. Tokens::Read uses the same test, so
// reader and writer agree on which numbers may be decimal.
bool IsShortWholeNumber(float f) {
  return std::isfinite(f) && std::fabs(f) < kDecimalFloatLimit && f == std::trunc(f) &&
         !(f == 0 && std::signbit(f));
}

// 3 becomes "3", while 0.5 becomes "x3f000000". The leading x tells the reader which form follows,
// so a bit pattern made only of decimal digits is never taken for a whole number.
void AppendFloat(std::string& out, float f) {
  if (IsShortWholeNumber(f)) {
    AppendInt(out, static_cast<long long>(f));
    return;
  }
  out += 'x';
  AppendHex(out, BitsOf(f), 8);
}

void AppendColor(std::string& out, const Color& c) {
  // Each part brings its own blank in front, so the colour can follow a name or a flag directly,
  // and the caller must not add a blank before it.
  for (float part : {c.r, c.g, c.b, c.a}) {
    out += ' ';
    AppendFloat(out, part);
  }
}

// Quoted; a quote, a backslash and any control byte are escaped, everything
// else (the pound sign's UTF-8 included) is written as it is.
void AppendQuoted(std::string& out, std::string_view s) {
  out += '"';
  for (char c : s) {
    // The comparison with 0x20 needs the unsigned byte: where char is signed, the bytes of a UTF-8
    // character are negative and would all be taken for control bytes.
    const auto u = static_cast<unsigned char>(c);
    if (c == '"' || c == '\\') {
      out += '\\';
      out += c;
    } else if (u < 0x20 || u == 0x7f) {
      // A line break in a label becomes \x0a here. Left raw it would split the value in two, since
      // the reader cuts the snapshot at every newline before it looks at quotes.
      out += "\\x";
      AppendHex(out, u, 2);
    } else {
      out += c;
    }
  }
  out += '"';
}

// A sink for VisitValues that appends one "name value" line for each value to a string it does not
// own. Each overload has its match in Tokens::Read or Parse, and the two must change together.
class Writer {
 public:
  explicit Writer(std::string& out) : out_(out) {}

  void Value(std::string_view name, const int& v) {
    Key(name);
    AppendInt(out_, v);
    out_ += '\n';
  }
  void Value(std::string_view name, const float& v) {
    Key(name);
    AppendFloat(out_, v);
    out_ += '\n';
  }
  void Value(std::string_view name, const bool& v) {
    Key(name);
    out_ += v ? '1' : '0';
    out_ += '\n';
  }
  void Value(std::string_view name, const Color& v) {
    // No Key here: AppendColor starts with a blank, and a second one would make an empty word that
    // Tokens refuses.
    out_ += name;
    AppendColor(out_, v);
    out_ += '\n';
  }
  void Value(std::string_view name, const GameState& v) {
    Key(name);
    // The state goes out by name and comes back through ParseState, so the numbering of the enum
    // may change without harm to snapshots, but a renamed state can no longer be read.
    out_ += StateName(v);
    out_ += '\n';
  }
  // A label: shown, its colour, its text.
  void Value(std::string_view name, const Label& v) {
    // Gives, for example, 1 1 1 1 1 "HOLD" after the name: the shown flag, four colour parts and
    // the text. The text stands last because it may hold blanks, which part the words before it.
    ControlStart(name, v.visible, v.color);
    AppendQuoted(out_, v.text.view());
    out_ += '\n';
  }
  // An image: shown, its colour, its place.
  void Value(std::string_view name, const Image& v) {
    ControlStart(name, v.visible, v.color);
    AppendFloat(out_, v.position.x);
    out_ += ' ';
    AppendFloat(out_, v.position.y);
    out_ += '\n';
  }
  void Value(std::string_view name, const Panel& v) { Value(name, v.visible); }

 private:
  void Key(std::string_view name) {
    out_ += name;
    out_ += ' ';
  }
  // Writes what labels and images have in common and ends with a blank, so the caller goes
  // straight on with the text or the position.
  void ControlStart(std::string_view name, bool visible, const Color& color) {
    Key(name);
    out_ += visible ? '1' : '0';
    AppendColor(out_, color);
    out_ += ' ';
  }
  std::string& out_;
};

// --- Walking the values ----------------------------------------------------

// Hands every value field of a component to the sink under its full name.
// The controls a component holds are only pointers into the layout, which
// is walked on its own; the texts of the machine's constants are not values.
template <typename Sink>
class FieldWalker {
 public:
  // The controls are walked from the layout.
  static constexpr bool kTakesControls = false;
  // The prefix is copied once and stays at the front of name_; each field's name is then written
  // behind it. It has to fit the buffer, as nothing is clipped here.
  FieldWalker(Sink& sink, std::string_view prefix) : sink_(sink), prefixLength_(prefix.size()) {
    std::memcpy(name_, prefix.data(), prefix.size());
  }

  // A name comes as the literal a component hands over, and is taken as a
  // pointer: a view made at each of the hundreds of calls would be most of
  // the code that walks them.
  void operator()(const char* name, int& f) { Leaf(name, f); }
  void operator()(const char* name, float& f) { Leaf(name, f); }
  void operator()(const char* name, bool& f) { Leaf(name, f); }
  void operator()(const char* name, Color& f) { Leaf(name, f); }
  void operator()(const char* name, GameState& f) { Leaf(name, f); }
  void operator()(const char*, std::string_view&) {}
  template <typename Control>
  void operator()(const char*, Control*) {}

  template <typename X, std::size_t N>
  void operator()(const char* name, std::array<X, N>& items) {
    // "name[i]", written by hand: the browser's build carries no printf.
    char element[kNameCapacity];
    const std::size_t stem = std::min(std::strlen(name), kNameCapacity - 24);
    std::memcpy(element, name, stem);
    element[stem] = '[';
    for (std::size_t i = 0; i < N; ++i) {
      char* end = std::to_chars(element + stem + 1, element + kNameCapacity - 2, i).ptr;
      *end++ = ']';
      *end = '\0';
      (*this)(static_cast<const char*>(element), items[i]);
    }
  }

 private:
  static constexpr std::size_t kNameCapacity = 96;

  template <typename T>
  void Leaf(std::string_view name, T& f) {
    sink_.Value(Named(name), f);
  }

  // The view returned points into name_ and lasts only until the next field, so a sink that keeps
  // a name must copy it. A name too long for the buffer is cut rather than written past its end.
  std::string_view Named(std::string_view name) {
    const std::size_t n = std::min(name.size(), kNameCapacity - prefixLength_);
    std::memcpy(name_ + prefixLength_, name.data(), n);
    return {name_, prefixLength_ + n};
  }

  Sink& sink_;
  std::size_t prefixLength_;
  char name_[kNameCapacity];
};

// Walks every control in the layout's own order, under "layout." and its name. The kind decides
// the type the control pointer is cast to, so an entry's kind and pointer must agree. A button
// hands over only its image, and a symbol image goes as a plain image.
template <typename Sink>
void VisitControls(ScreenLayout& layout, Sink& sink) {
  constexpr std::string_view kPrefix = "layout.";
  char name[96];
  std::memcpy(name, kPrefix.data(), kPrefix.size());
  for (const ControlEntry& e : layout.entries()) {
    const std::size_t n = std::min(e.name.size(), sizeof name - kPrefix.size());
    std::memcpy(name + kPrefix.size(), e.name.data(), n);
    const std::string_view full(name, kPrefix.size() + n);
    switch (e.kind) {
      case ControlKind::Label:
        sink.Value(full, *static_cast<Label*>(e.control));
        break;
      case ControlKind::Image:
      case ControlKind::SymbolImage:
        sink.Value(full, *static_cast<Image*>(e.control));
        break;
      case ControlKind::Button:
        sink.Value(full, static_cast<Button*>(e.control)->image);
        break;
      case ControlKind::Panel:
        sink.Value(full, *static_cast<Panel*>(e.control));
        break;
    }
  }
}

// Any sink of named values. The snapshot's sinks (writing, reading, then
// setting the values) all take them through this one, so the long walk of
// every component's fields is in the code once, not once for each sink:
// the web build the phone downloads is the smaller.
class AnySink {
 public:
  virtual void Value(std::string_view name, int& v) = 0;
  virtual void Value(std::string_view name, float& v) = 0;
  virtual void Value(std::string_view name, bool& v) = 0;
  virtual void Value(std::string_view name, Color& v) = 0;
  virtual void Value(std::string_view name, GameState& v) = 0;
  virtual void Value(std::string_view name, Label& v) = 0;
  virtual void Value(std::string_view name, Image& v) = 0;
  virtual void Value(std::string_view name, Panel& v) = 0;

 protected:
  ~AnySink() = default;
};

template <typename Sink>
class SinkOf final : public AnySink {
 public:
  explicit SinkOf(Sink& sink) : sink_(sink) {}
  void Value(std::string_view name, int& v) override { sink_.Value(name, v); }
  void Value(std::string_view name, float& v) override { sink_.Value(name, v); }
  void Value(std::string_view name, bool& v) override { sink_.Value(name, v); }
  void Value(std::string_view name, Color& v) override { sink_.Value(name, v); }
  void Value(std::string_view name, GameState& v) override { sink_.Value(name, v); }
  void Value(std::string_view name, Label& v) override { sink_.Value(name, v); }
  void Value(std::string_view name, Image& v) override { sink_.Value(name, v); }
  void Value(std::string_view name, Panel& v) override { sink_.Value(name, v); }

 private:
  Sink& sink_;
};

// The fields of the shared values, the three controllers and the layout, in
// the snapshot's order.
void WalkValues(Game& g, AnySink& sink) {
  FieldWalker<AnySink> shared(sink, "");
  VisitSharedValues(g.shared, shared);
  // A press between frames reads the last frame's length.
  shared("frameSeconds", g.time.seconds);
  FieldWalker<AnySink> game(sink, "game.");
  g.game.VisitFields(game);
  FieldWalker<AnySink> reel(sink, "reel.");
  g.reel.VisitFields(reel);
  FieldWalker<AnySink> board(sink, "board.");
  g.board.VisitFields(board);
  FieldWalker<AnySink> tally(sink, "tally.");
  g.tally.VisitFields(tally);
  VisitControls(g.layout, sink);
}

template <typename Sink>
void VisitValues(Game& g, Sink& sink) {
  SinkOf<Sink> any(sink);
  WalkValues(g, any);
}

// --- Hashing ---------------------------------------------------------------

// FNV-1a over whole values rather than bytes, in four lanes taken in turn
// so that the multiplications do not wait on one another: the checkpoint of
// every press of a record.
class Hasher {
 public:
  void Word(std::uint64_t w) {
    // Words go to the lanes in turn: the first, fifth and ninth to lane 0, the second and sixth to
    // lane 1. The order of the calls thus matters to the sum, as does their number.
    std::uint64_t& h = lanes_[next_++ & 3u];
    h = (h ^ w) * 1099511628211ULL;
  }
  // Going through 32 bits keeps a negative number from filling the upper half of the word: -1 is
  // hashed as 0xffffffff.
  void Value(const int& v) { Word(static_cast<std::uint32_t>(v)); }
  void Value(const float& v) { Word(BitsOf(v)); }
  void Value(const bool& v) { Word(v ? 1 : 0); }
  // The extra bit sets a state apart from a plain number: state 5 is hashed as 0x105, an int 5 as
  // 0x5.
  void Value(const GameState& v) { Word(static_cast<std::uint64_t>(v) | 0x100u); }
  void Value(const Color& c) {
    Word((static_cast<std::uint64_t>(BitsOf(c.r)) << 32) | BitsOf(c.g));
    Word((static_cast<std::uint64_t>(BitsOf(c.b)) << 32) | BitsOf(c.a));
  }
  void Value(const Label& v) {
    Value(v.visible);
    Value(v.color);
    const std::string_view text = v.text.view();
    // The length goes in first because the last word is filled up with zeros. A text of 10 bytes
    // gives the word 10, then its first 8 bytes, then 2 bytes and 6 zeros, and so differs from the
    // same text with zero bytes at its end.
    Word(text.size());
    for (std::size_t i = 0; i < text.size(); i += 8) {
      std::uint64_t w = 0;
      std::memcpy(&w, text.data() + i, std::min<std::size_t>(8, text.size() - i));
      Word(w);
    }
  }
  void Value(const Image& v) {
    Value(v.visible);
    Value(v.color);
    Value(v.position.x);
    Value(v.position.y);
  }
  // Folds the lanes together in a fixed order without changing them, so the sum can be asked for
  // at any point and more words added afterwards.
  std::uint64_t sum() const {
    std::uint64_t h = lanes_[0];
    for (std::size_t i = 1; i < lanes_.size(); ++i) h = (h ^ lanes_[i]) * 1099511628211ULL;
    return h;
  }

  void Value(const Panel& v) { Value(v.visible); }
  // The walk's values, whose names it ignores.
  template <typename T>
  void Value(std::string_view, const T& v) {
    Value(v);
  }

 private:
  std::array<std::uint64_t, 4> lanes_{14695981039346656037ULL, 1, 2, 3};
  unsigned next_ = 0;
};

// --- Reading ---------------------------------------------------------------

// The words of one value, each separated by a single blank.
class Tokens {
 public:
  explicit Tokens(std::string_view text) : rest_(text) {}

  // The whole word must be used up, so "12a" fails, and a number too large for an int fails
  // through from_chars' error code instead of wrapping.
  bool Read(int& v) {
    std::string_view w;
    if (!Word(w)) return false;
    const auto r = std::from_chars(w.data(), w.data() + w.size(), v);
    return r.ec == std::errc() && r.ptr == w.data() + w.size();
  }
  bool Read(float& v) {
    std::string_view w;
    if (!Word(w)) return false;
    if (!w.empty() && w[0] == 'x') {
      std::uint32_t bits = 0;
      // Nine characters are the x and exactly 8 digits; a shorter pattern could only come from
      // damage or editing.
      if (w.size() != 9 || !Hex(w.substr(1), bits)) return false;
      v = FloatOf(bits);
      // Infinities and NaN are refused here, once for all floats. The range checks further on rely
      // on it: NaN is neither below the lower bound nor above the upper one and would pass them.
      return std::isfinite(v);
    }
    long long whole = 0;
    const auto r = std::from_chars(w.data(), w.data() + w.size(), whole);
    if (r.ec != std::errc() || r.ptr != w.data() + w.size()) return false;
    v = static_cast<float>(whole);
    // Only numbers the writer would put in decimal are taken, so 10000000 is refused. The size
    // test comes first, as casting a float beyond the range of long long back to an integer is
    // undefined. The comparison then makes sure the float holds the number exactly.
    return IsShortWholeNumber(v) && static_cast<long long>(v) == whole;
  }
  bool Read(bool& v) {
    std::string_view w;
    if (!Word(w) || (w != "0" && w != "1")) return false;
    v = w == "1";
    return true;
  }
  // The parts are read left to right and the first failure stops the rest, which leaves the colour
  // half filled; the callers drop the value then.
  bool Read(Color& c) { return Read(c.r) && Read(c.g) && Read(c.b) && Read(c.a); }
  bool Hex64(std::uint64_t& v) {
    std::string_view w;
    return Word(w) && w.size() == 16 && Hex(w, v);
  }
  // A quoted text that fits a control's text, ending the line.
  bool Quoted(Text& t) {
    // Takes the text from the rest of the line directly and not through Word, which would stop at
    // its first blank.
    if (rest_.empty() || rest_[0] != '"') return false;
    char buf[Text::kCapacity];
    std::size_t n = 0;
    std::size_t i = 1;
    for (; i < rest_.size() && rest_[i] != '"'; ++i) {
      char c = rest_[i];
      if (c == '\\') {
        if (++i >= rest_.size()) return false;
        if (rest_[i] == 'x') {
          std::uint32_t byte = 0;
          // At this point i is on the x, so both digits must lie before the end of the line. For
          // \x0a the two digits give one byte, and i moves to the second digit; the loop's own
          // step then goes past it.
          if (i + 2 >= rest_.size() || !Hex(rest_.substr(i + 1, 2), byte)) return false;
          c = static_cast<char>(byte);
          i += 2;
        } else if (rest_[i] == '"' || rest_[i] == '\\') {
          c = rest_[i];
        } else {
          return false;
        }
      }
      // Checked before the byte is stored, so a text that fills the buffer exactly is still taken
      // and one byte more is refused.
      if (n == sizeof buf) return false;
      buf[n++] = c;
    }
    // Reaching the end of the line means the closing quote never came.
    if (i >= rest_.size()) return false;
    rest_ = rest_.substr(i + 1);
    t.Set(std::string_view(buf, n));
    // If the control kept fewer bytes than were read, the value counts as unreadable instead of
    // being shortened in silence.
    return t.view().size() == n;
  }
  bool End() const { return rest_.empty(); }

 private:
  // Cuts off the word before the next blank. In "1  2" the first call gives "1" and the second
  // finds an empty word before the second blank and fails. A blank at the end of the line is
  // refused at once, so there is one spacing for each value.
  bool Word(std::string_view& w) {
    if (rest_.empty()) return false;
    const std::size_t blank = rest_.find(' ');
    w = rest_.substr(0, blank);
    rest_ = blank == std::string_view::npos ? std::string_view() : rest_.substr(blank + 1);
    if (blank != std::string_view::npos && rest_.empty()) return false;  // a trailing blank
    return !w.empty();
  }
  template <typename U>
  static bool Hex(std::string_view w, U& v) {
    // from_chars would also take capital digits; this loop leaves only the lower-case ones that
    // AppendHex writes. An empty word passes the loop but fails in from_chars.
    for (char c : w) {
      if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
    }
    const auto r = std::from_chars(w.data(), w.data() + w.size(), v, 16);
    return r.ec == std::errc() && r.ptr == w.data() + w.size();
  }

  std::string_view rest_;
};

// A value that is one word or one colour, and nothing else on the line.
template <typename T>
bool Parse(std::string_view text, T& v) {
  Tokens t(text);
  return t.Read(v) && t.End();
}
// States are read by name, not number. This and the overloads below are chosen over the template
// for their types, so Stager can call Parse on any value without telling them apart. An unknown
// name leaves v as it was.
bool Parse(std::string_view text, GameState& v) {
  const auto s = ParseState(text);
  if (s) v = *s;
  return s.has_value();
}
bool Parse(std::string_view text, Label& v) {
  Tokens t(text);
  return t.Read(v.visible) && t.Read(v.color) && t.Quoted(v.text) && t.End();
}
bool Parse(std::string_view text, Image& v) {
  Tokens t(text);
  return t.Read(v.visible) && t.Read(v.color) && t.Read(v.position.x) && t.Read(v.position.y) && t.End();
}
bool Parse(std::string_view text, Panel& v) { return Parse(text, v.visible); }

// The body of a snapshot, line by line, numbered from the top of the file.
class Lines {
 public:
  // number_ is the number of the line last handed out, so it starts one below the first; Next
  // raises it before the caller can ask Where.
  Lines(std::string_view body, int firstNumber) : rest_(body), number_(firstNumber - 1) {}

  // The next line's name and value when its name is `name`; otherwise a reason.
  bool Take(std::string_view name, std::string_view& value, std::string& reason) {
    std::string_view line;
    if (!Next(line)) {
      reason = "ends before " + std::string(name);
      return false;
    }
    // The blank after the name is part of the test, so a search for trail1 does not match a line
    // that begins with trail10. The length is compared first, which keeps the look at
    // line[name.size()] inside the line. A line that fails the test has been used up all the same.
    if (line.size() <= name.size() || line.substr(0, name.size()) != name || line[name.size()] != ' ') {
      reason = Where() + "expected " + std::string(name) + ", found \"" + std::string(FirstWord(line)) + "\"";
      return false;
    }
    value = line.substr(name.size() + 1);
    return true;
  }
  // Looks without taking the line, which lets the optional parts, the waiting places and the
  // record, be tested for before they are read.
  bool NextStartsWith(std::string_view prefix) const { return rest_.substr(0, prefix.size()) == prefix; }
  bool Next(std::string_view& line) {
    if (rest_.empty()) return false;
    const std::size_t end = rest_.find('\n');
    line = rest_.substr(0, end);
    rest_ = end == std::string_view::npos ? std::string_view() : rest_.substr(end + 1);
    ++number_;
    return true;
  }
  bool AtEnd() const { return rest_.empty(); }
  std::string Where() const { return "line " + std::to_string(number_) + ": "; }

 private:
  static std::string_view FirstWord(std::string_view line) { return line.substr(0, line.find(' ')); }
  std::string_view rest_;
  int number_;
};

// --- The values' ranges ------------------------------------------------------

// What each number of a snapshot can hold in a game the machine plays. A
// snapshot re-signed after an edit passes the checksum, so a value outside
// these is refused by name rather than played: a bank below nothing, a trail
// past its 16 steps or a reel between its 26 positions leads the machine
// where it never goes and may never come back from. The bounds are wide
// where the machine itself tolerates any value (it saturates or wraps), and
// the layout's tunable values may be set to any sensible size.
struct Range {
  std::string_view name;
  // Both ends are allowed. A double holds every int and every float exactly, so one pair of bounds
  // serves both kinds without rounding.
  double lo, hi;
  bool whole = false;  // a float that only ever holds whole numbers
};

// The largest 32-bit int. As an upper bound it never refuses an int, only a float that has grown
// beyond it.
constexpr double kAny = 2147483647.0;
constexpr double kReelPositions = kStripLength;

constexpr Range kRanges[] = {
    {"plays", 0, kPlaysPerGame},
    {"bank", 0, kAny},
    {"trailPosition", 0, 3},
    {"trail1", 0, 16},
    {"trail2", 0, 16},
    {"trail3", 0, 16},
    // An exchange adds a step the next frame step takes back to 3.
    {"steps", 0, kAny},
    {"nudges", 0, kMostNudges},
    {"jackpotAnimTimer", 0, kAny},
    {"jackpotTimer", 0, kAny},
    {"highScore", 0, kAny},
    {"gamesPlayed", 0, kAny},
    {"totalJackpots", 0, kAny},
    {"frameSeconds", 0, 60},
    {"reel.reel1Position", 1, kReelPositions, true},
    {"reel.reel2Position", 1, kReelPositions, true},
    {"reel.reel3Position", 1, kReelPositions, true},
    {"reel.tempReel1Pos", 0, kReelPositions},
    {"reel.tempReel2Pos", 0, kReelPositions},
    {"reel.tempReel3Pos", 0, kReelPositions},
    // The reels' motion is the machine's own: a longer nudge or another
    // step or wrap line puts the images between the symbols' places, where
    // a guided spin can pass by its target for ever.
    {"reel.belowReel.y", kBelowReelLine, kBelowReelLine},
    {"reel.aboveReel.y", kAboveReelLine, kAboveReelLine},
    {"reel.spinSpeed", kSpinSpeed, kSpinSpeed},
    {"reel.spinLength1", 0, kLongestRunSteps, true},
    {"reel.spinLength2", 0, kLongestRunSteps, true},
    {"reel.spinLength3", 0, kLongestRunSteps, true},
    {"reel.currentSpin1", 0, kLongestRunSteps, true},
    {"reel.currentSpin2", 0, kLongestRunSteps, true},
    {"reel.currentSpin3", 0, kLongestRunSteps, true},
    {"reel.reel1End", 0, 3},
    {"reel.reel2End", 0, 3},
    {"reel.reel3End", 0, 3},
    {"reel.nudgeLength", kNudgeSteps, kNudgeSteps},
    {"reel.addToTrail1", 0, kAny},
    {"reel.addToTrail2", 0, kAny},
    {"reel.addToTrail3", 0, kAny},
    {"reel.addingToTrailTimer", 0, kAny},
    // Counted a pound at a time with no press to end it, a bank count-up of
    // millions never ends: it never holds more than the machine pays at once.
    {"reel.addToBank", 0, kMostCountedUp},
    {"reel.addToBankTimer", 0, kAny},
    {"reel.addtoBankStartTimer", 0, kAny},
    {"reel.flashTimer", 0, kAny},
    {"reel.flashTimerMax", 1e-3, kAny},
    {"reel.lcdFlashTimer", 0, kAny},
    {"reel.featureText", 1, 5},
    {"reel.gameOverTimer", 0, kAny},
    {"reel.bonusStartTimer", 0, kAny},
    {"reel.bonusType", 0, 6},
    {"reel.stepperSteps", 0, ReelControllerScript::kMostStepperSteps},
    {"reel.bigShotStartTimer", 0, kAny},
    {"reel.stepperTimer", 0, kAny},
    {"reel.spinAWinAmount", 0, 3},
    {"reel.spinAWinReelPos", 0, kReelPositions},
    {"reel.pickAWinAmount", 0, 7},
    {"reel.pickAWinReelPos", 0, kReelPositions},
    {"reel.cashFlash1", 1, 3},
    {"reel.cashFlash2", 1, 3},
    {"reel.cashFlash3", 1, 3},
    {"reel.cashFlashTimer", 0, kAny},
    {"reel.reelHighlightValue", 0, 8},
    {"reel.reelHighlightTimer", 0, kAny},
    {"reel.stoppaFruitCashWin", 0, kAny},
    {"reel.winSeriesAmount", 0, 8},
    {"reel.winSeriesReel1Pos", 0, kReelPositions},
    {"reel.winSeriesReel2Pos", 0, kReelPositions},
    {"reel.winSeriesReel3Pos", 0, kReelPositions},
    {"reel.repeatTimer", 0, kAny},
    {"reel.superHoldPos1", 1, kReelPositions},
    {"reel.superHoldPos2", 1, kReelPositions},
    {"reel.superHoldPos3", 1, kReelPositions},
    {"reel.superHoldTimer", 0, kAny},
    {"reel.reelSkillTimer", 0, kAny},
    {"reel.storedJackpots", 0, kAny},
    {"reel.bonusReel", 1, 3},
    {"reel.pickAWinSpins", 0, 5},
    {"reel.hiddenCash1", 1, 4},
    {"reel.hiddenCash2", 1, 4},
    {"reel.hiddenCash3", 1, 4},
    {"board.featurePickerAmount", 0, TrailLink::kFeaturePickerDraws},
    {"board.hiLoNumber", 1, 12},
    {"board.previousHiLoNumber", 0, 12},
    {"board.spinLength", TrailControllerScript::kHiLoSpinFrames, TrailControllerScript::kHiLoSpinFrames},
    {"board.currentSpin", 0, TrailControllerScript::kHiLoSpinFrames},
    {"board.flashTimer", 0, kAny},
    {"board.flashTimerMax", 1e-3, kAny},
    {"board.numberOfExchanges", 0, 10},
    {"board.bigShotCounter", 0, kAny},
    {"board.bigShotTimer", 0, kAny},
    {"board.skillShotTimer", 0, kAny},
    {"board.shockwaveTimer", 0, kAny},
    {"board.shockwaveStartTimer", 0, kAny},
    {"board.shockwaveAmount", 0, kAny},
    {"board.vortaneTimer", 0, kAny},
    {"board.vortaneAmount1", 0, kAny},
    {"board.vortaneAmount2", 0, kAny},
    {"board.vortaneAmount3", 0, kAny},
    {"board.gameOverTimer", 0, kAny},
    {"tally.bestWin", 0, kAny},
    {"tally.featuresWon", 0, kAny},
    {"tally.jackpotsWon", 0, kAny},
    {"tally.seenJackpots", 0, kAny},
};

const Range* RangeOf(std::string_view name) {
  for (const Range& r : kRanges) {
    if (r.name == name) return &r;
  }
  return nullptr;
}

// A refused value as printf's "%g" writes it (six significant digits,
// trailing zeros dropped, an exponent outside 1e-4 to 1e6), written by hand:
// the browser's build carries no printf.
std::string NumberText(double v) {
  if (v == std::trunc(v) && std::fabs(v) < 1e15) return std::to_string(static_cast<long long>(v));
  if (!std::isfinite(v)) return std::isnan(v) ? "nan" : v < 0 ? "-inf" : "inf";
  // The first six digits and the exponent, by tens (pow is a large piece of
  // the browser's code).
  double a = std::fabs(v);
  int e = 0;
  for (; a >= 10; a /= 10) ++e;
  for (; a < 1; a *= 10) --e;
  auto digits = static_cast<long long>(a * 100000 + 0.5);
  if (digits >= 1000000) {
    digits /= 10;
    ++e;
  }
  const bool exponent = e < -4 || e >= 6;
  const int point = exponent ? 0 : e;  // the point stands after this digit
  char six[8];
  std::to_chars(six, six + sizeof six, digits);
  char buf[32];
  char* p = buf;
  if (v < 0) *p++ = '-';
  if (point < 0) {
    *p++ = '0';
    *p++ = '.';
    for (int i = -1; i > point; --i) *p++ = '0';
  }
  for (int i = 0; i < 6; ++i) {
    *p++ = six[i];
    if (i == point && i < 5) *p++ = '.';
  }
  if (point < 5) {
    while (p[-1] == '0') --p;
    if (p[-1] == '.') --p;
  }
  if (exponent) {
    *p++ = 'e';
    *p++ = e < 0 ? '-' : '+';
    if (std::abs(e) < 10) *p++ = '0';
    p = std::to_chars(p, buf + sizeof buf, std::abs(e)).ptr;
  }
  return std::string(buf, p);
}

// The values the checks of the machine's state read, kept as they are staged.
struct StateValues {
  double addToBank = 0;
  double trailPosition = 0;
  double trails[3] = {};
  double currentSpin[3] = {}, spinLength[3] = {};
  double spinAWinReelPos = 0, pickAWinReelPos = 0, winSeriesReelPos[3] = {};

  void Keep(std::string_view name, double v) {
    static constexpr std::string_view kTrails[] = {"trail1", "trail2", "trail3"};
    static constexpr std::string_view kCurrent[] = {"reel.currentSpin1", "reel.currentSpin2",
                                                    "reel.currentSpin3"};
    static constexpr std::string_view kLength[] = {"reel.spinLength1", "reel.spinLength2",
                                                   "reel.spinLength3"};
    static constexpr std::string_view kWinSeries[] = {"reel.winSeriesReel1Pos", "reel.winSeriesReel2Pos",
                                                      "reel.winSeriesReel3Pos"};
    for (std::size_t i = 0; i < 3; ++i) {
      if (name == kTrails[i]) trails[i] = v;
      if (name == kCurrent[i]) currentSpin[i] = v;
      if (name == kLength[i]) spinLength[i] = v;
      if (name == kWinSeries[i]) winSeriesReelPos[i] = v;
    }
    if (name == "reel.addToBank") addToBank = v;
    if (name == "trailPosition") trailPosition = v;
    if (name == "reel.spinAWinReelPos") spinAWinReelPos = v;
    if (name == "reel.pickAWinReelPos") pickAWinReelPos = v;
  }
};

// Why the machine could not be in `state` with these values (a state
// written over another kind of snapshot's: a count-up with nothing to count,
// a pick with nothing to pick, a guided spin with no place to land), or "".
std::string StateMismatch(GameState state, const StateValues& v) {
  // A reel that has run past the end of its run never stops: its spin ends
  // only when the run's count meets its length.
  auto pastItsRun = [&v]() -> std::string {
    for (std::size_t i = 0; i < 3; ++i) {
      if (v.currentSpin[i] > v.spinLength[i])
        return "reel " + std::to_string(i + 1) + " already past the end of its run";
    }
    return {};
  };
  auto landing = [&pastItsRun](std::initializer_list<double> targets, const char* target) -> std::string {
    for (double t : targets) {
      if (t < 1 || t > kReelPositions) return std::string("no reel position to land on (") + target + ")";
    }
    return pastItsRun();
  };
  // A won gamble moves up the trail that trailPosition names and offers it
  // again: with none named the gamble never settles.
  auto offered = [&v](int trail) -> std::string {
    if (v.trailPosition == trail) return {};
    return "the offer on trail " + NumberText(v.trailPosition) + " (trailPosition)";
  };
  switch (state) {
    case GameState::Spinning:
      return pastItsRun();
    case GameState::Trail1:
      return offered(1);
    case GameState::Trail2:
      return offered(2);
    case GameState::Trail3:
      return offered(3);
    case GameState::HiLoSpinning:
      return v.trailPosition >= 1 ? "" : "no trail to gamble on (trailPosition 0)";
    case GameState::AddToBank:
      return v.addToBank >= 1 ? "" : "nothing to add to the bank (reel.addToBank 0)";
    case GameState::PickATrail:
      return std::any_of(std::begin(v.trails), std::end(v.trails), [](double t) { return t >= 6; })
                 ? ""
                 : "no trail at step 6 or more to pick";
    case GameState::SpinAWin:
      return landing({v.spinAWinReelPos}, "reel.spinAWinReelPos");
    case GameState::PickAWin:
      return landing({v.pickAWinReelPos}, "reel.pickAWinReelPos");
    case GameState::WinSeries:
      return landing({v.winSeriesReelPos[0], v.winSeriesReelPos[1], v.winSeriesReelPos[2]},
                     "reel.winSeriesReel1Pos..3Pos");
    default:
      return {};
  }
}

class Stager {
 public:
  Stager(Lines& lines, std::vector<StagedSnapshot::Value>& out, std::string& reason)
      : lines_(lines), out_(out), reason_(reason) {}

  // Only the reading and the checks of the value's own type are made once
  // for each type; the rest (the line, the reasons) is shared by all.
  template <typename T>
  void Value(std::string_view name, const T& current) {
    std::string_view text;
    if (!Take(name, text)) return;
    T value{};
    if (!Parse(text, value)) {
      CannotRead(name);
    } else if (!InRange(name, value) || !ShownAsItCanBe(name, value, current) || !OnItsStrip(name, value)) {
      ok_ = false;
    } else {
      Keep(StagedSnapshot::Value(value));
    }
  }
  bool ok() const { return ok_; }
  const StateValues& stateValues() const { return state_; }

 private:
  bool Take(std::string_view name, std::string_view& text) {
    ok_ = ok_ && lines_.Take(name, text, reason_);
    return ok_;
  }
  void CannotRead(std::string_view name) {
    reason_ = lines_.Where() + "cannot read the value of " + std::string(name);
    ok_ = false;
  }
  void Keep(StagedSnapshot::Value&& value) { out_.push_back(std::move(value)); }

  template <typename T>
  bool ShownAsItCanBe(std::string_view name, const T& value, const T& current) {
    if constexpr (std::is_same_v<T, Label> || std::is_same_v<T, Image> || std::is_same_v<T, Panel>) {
      return ShownAsMade(name, value.visible, current.visible);
    } else {
      return true;
    }
  }
  // The game shows and hides only the exchange buttons and two panels; every
  // other control is shown as the layout made it (a hidden Start button
  // would leave a game that no press can move on).
  bool ShownAsMade(std::string_view name, bool visible, bool visibleNow) {
    for (std::string_view changing : {"layout.Exchange", "layout.RateMyAppCanvas", "layout.CreditsCanvas"}) {
      if (name.substr(0, changing.size()) == changing) return true;
    }
    if (visible != visibleNow) {
      reason_ = lines_.Where() + std::string(name) + (visibleNow ? " hidden" : " shown") +
                ", which the game never does";
      return false;
    }
    return true;
  }

  // The symbol images of a strip stand one symbol pitch apart in the strip's
  // order, round the strip, between the wrap lines: a step moves them all
  // alike and a wrap moves one by the strip's length. One out of its place
  // wraps in the same step as another, the reel's position jumps a place,
  // and a guided spin can pass by its target for ever.
  template <typename T>
  bool OnItsStrip(std::string_view name, const T& value) {
    if constexpr (std::is_same_v<T, Image>) {
      int reel = 0, index = 0;
      if (!StripImage(name, reel, index)) return true;
      const double y = value.position.y;
      if (!(y >= kBelowReelLine && y <= kAboveReelLine)) {
        reason_ = lines_.Where() + std::string(name) + " is at y " + NumberText(y) +
                  ", outside the wrap lines " + NumberText(kBelowReelLine) + " to " +
                  NumberText(kAboveReelLine);
        return false;
      }
      constexpr double kPitch = ScreenLayout::kSymbolPitch;
      double& before = stripY_[reel - 1];
      const double gap = y - before;
      if (index > 0 && gap != kPitch && gap != kPitch - kStripLength * kPitch) {
        reason_ = lines_.Where() + std::string(name) + " is at y " + NumberText(y) +
                  ", not one symbol on from the strip's image before it at " + NumberText(before);
        return false;
      }
      before = y;
    }
    return true;
  }
  // "layout.ReelN[i]": image i of reel N's strip.
  static bool StripImage(std::string_view name, int& reel, int& index) {
    constexpr std::string_view kStem = "layout.Reel";
    if (name.size() < kStem.size() + 4 || name.substr(0, kStem.size()) != kStem || name.back() != ']')
      return false;
    reel = name[kStem.size()] - '0';
    if (reel < 1 || reel > 3 || name[kStem.size() + 1] != '[') return false;
    const char* first = name.data() + kStem.size() + 2;
    const char* last = name.data() + name.size() - 1;
    const auto r = std::from_chars(first, last, index);
    return r.ec == std::errc() && r.ptr == last && index >= 0 && index < kStripLength;
  }

  template <typename T>
  bool InRange(std::string_view name, const T& value) {
    if constexpr (std::is_same_v<T, int> || std::is_same_v<T, float>) {
      return NumberInRange(name, static_cast<double>(value));
    } else if constexpr (std::is_same_v<T, Color>) {
      return ColourInRange(name, value);
    } else if constexpr (std::is_same_v<T, Label> || std::is_same_v<T, Image>) {
      return ColourInRange(name, value.color);
    } else {
      return true;
    }
  }
  bool NumberInRange(std::string_view name, double v) {
    state_.Keep(name, v);
    const Range* r = RangeOf(name);
    if (r == nullptr) return true;
    if (r->lo == r->hi && v != r->lo) {
      reason_ = lines_.Where() + std::string(name) + " is " + NumberText(v) + "; the machine's is always " +
                NumberText(r->lo);
      return false;
    }
    if (v < r->lo || v > r->hi) {
      reason_ = lines_.Where() + std::string(name) + " is " + NumberText(v) + ", outside " +
                NumberText(r->lo) + " to " + NumberText(r->hi);
      return false;
    }
    if (r->whole && v != std::trunc(v)) {
      reason_ = lines_.Where() + std::string(name) + " is " + NumberText(v) + ", not a whole number";
      return false;
    }
    return true;
  }
  bool ColourInRange(std::string_view name, const Color& c) {
    for (float part : {c.r, c.g, c.b, c.a}) {
      if (part < 0 || part > 1) {
        reason_ = lines_.Where() + "a colour part of " + std::string(name) + " is " + NumberText(part) +
                  ", outside 0 to 1";
        return false;
      }
    }
    return true;
  }

  Lines& lines_;
  std::vector<StagedSnapshot::Value>& out_;
  std::string& reason_;
  StateValues state_;
  double stripY_[3] = {};  // the y of the strip's image read last, for each reel
  bool ok_ = true;
};

// The counterpart of Stager: walks the same fields in the same order and gives each the next
// staged value. It uses no names and makes no checks of its own, so it may only run over values
// from a staging that succeeded; a value of another type would make std::get throw.
class Applier {
 public:
  explicit Applier(const std::vector<StagedSnapshot::Value>& values) : values_(values) {}
  template <typename T>
  void Value(std::string_view, T& field) {
    field = std::get<T>(values_[next_++]);
  }

 private:
  const std::vector<StagedSnapshot::Value>& values_;
  std::size_t next_ = 0;
};

// The first line: the format and its version.
bool CheckHeader(std::string_view text, std::string_view& body, int& version, std::string& reason) {
  if (text.empty()) {
    reason = "the snapshot is empty";
    return false;
  }
  const std::size_t end = text.find('\n');
  const std::string_view first = text.substr(0, end);
  // A text that stops inside the magic, such as "fruit-tra", is reported as cut short; without
  // this it would fall through to the message for a foreign file.
  if (end == std::string_view::npos && kMagic.substr(0, first.size()) == first) {
    reason = "the snapshot is cut short in its first line";
    return false;
  }
  version = 0;
  // The min keeps substr from throwing on a first line shorter than the magic. Whether the line
  // really begins with the magic is tested only below, together with the number.
  const std::string_view number = first.substr(std::min(first.size(), kMagic.size()));
  const auto r = std::from_chars(number.data(), number.data() + number.size(), version);
  if (first.substr(0, kMagic.size()) != kMagic || r.ec != std::errc() ||
      r.ptr != number.data() + number.size()) {
    reason = "not a Fruit Trails snapshot";
    return false;
  }
  if (version < kOldestSnapshotVersion || version > kSnapshotVersion) {
    reason = "snapshot format version " + std::to_string(version) + "; this build reads versions " +
             std::to_string(kOldestSnapshotVersion) + " to " + std::to_string(kSnapshotVersion);
    return false;
  }
  body = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
  return true;
}

// The last line: the checksum of everything before it.
bool CheckChecksum(std::string_view text, std::string_view& body, std::string& reason) {
  // back() needs a text that is not empty, which CheckHeader has made sure of; it must run first.
  if (text.back() != '\n') {
    reason = "the snapshot is cut short (its last line is unfinished)";
    return false;
  }
  // The search starts before the final newline and so finds the one that ends the line before. In
  // "A\nB\n" it finds index 1, and the last line starts at 2. With a single line rfind gives npos,
  // and adding 1 wraps it to 0, which the next test refuses.
  const std::size_t lastStart = text.rfind('\n', text.size() - 2) + 1;
  const std::string_view last = text.substr(lastStart, text.size() - 1 - lastStart);
  if (lastStart == 0 || last.substr(0, kChecksumKey.size()) != kChecksumKey) {
    reason = "the snapshot is cut short (no checksum line at its end)";
    return false;
  }
  std::uint64_t stored = 0;
  Tokens t(last.substr(kChecksumKey.size()));
  if (!t.Hex64(stored) || !t.End()) {
    reason = "the snapshot's checksum line is damaged";
    return false;
  }
  // Runs up to and including the newline before the checksum line, the same bytes WriteSnapshot
  // had in hand when it took the sum.
  const std::string_view covered = text.substr(0, lastStart);
  if (Checksum(covered) != stored) {
    reason = "the snapshot's checksum does not match: it is damaged";
    return false;
  }
  // body and text end at the same place, so cutting the length of the last line from body leaves
  // exactly the lines between the header and the checksum.
  body = body.substr(0, body.size() - (text.size() - lastStart));
  return true;
}

// Reads lines of the form waiting.2 name seconds, as many as there are; empty places have none.
// The results go to the caller's arrays, where an empty name marks an empty place.
bool StageWaiting(Lines& lines, Game& game, std::array<std::string_view, kWaitingSlots>& names,
                  std::array<float, kWaitingSlots>& left, std::string& reason) {
  int lastSlot = -1;
  while (lines.NextStartsWith(kWaitingKey)) {
    std::string_view line;
    lines.Next(line);
    int slot = -1;
    std::string_view rest = line.substr(kWaitingKey.size());
    const std::size_t blank = rest.find(' ');
    const std::string_view slotText = rest.substr(0, blank);
    const auto r = std::from_chars(slotText.data(), slotText.data() + slotText.size(), slot);
    // The places must rise, which also refuses a place given twice: after place 2 only 3 and above
    // are taken. As lastSlot starts at -1, a negative place fails too.
    if (r.ec != std::errc() || r.ptr != slotText.data() + slotText.size() || slot <= lastSlot ||
        slot >= kWaitingSlots || blank == std::string_view::npos) {
      reason = lines.Where() + "a waiting place out of order or range";
      return false;
    }
    rest = rest.substr(blank + 1);
    const std::size_t nameEnd = rest.find(' ');
    const std::string_view name = rest.substr(0, nameEnd);
    const Routine* routine = game.FindRoutine(name);
    if (routine == nullptr) {
      reason = lines.Where() + "no routine named \"" + std::string(name) + "\" waits in this game";
      return false;
    }
    float seconds = 0;
    // Without the test for npos, adding 1 would wrap to 0 and the routine's name would be read as
    // its time.
    if (nameEnd == std::string_view::npos || !Parse(rest.substr(nameEnd + 1), seconds)) {
      reason = lines.Where() + "cannot read how long " + std::string(name) + " waits";
      return false;
    }
    // Stores the name the game gives for the routine rather than the slice of the line, so the
    // staged snapshot does not point into the text it was read from.
    names[static_cast<std::size_t>(slot)] = game.RoutineName(routine);
    left[static_cast<std::size_t>(slot)] = seconds;
    lastSlot = slot;
  }
  return true;
}

// The record of the game being played, or of the one just finished: the
// recorder's line, then the record's own lines, each after "record ".
bool StageRecord(Lines& lines, GameRecorder::Saved& saved, std::string& reason) {
  std::string_view line;
  lines.Next(line);
  std::string_view phase = line.substr(kRecorderKey.size());
  phase = phase.substr(0, phase.find(' '));
  int frames = 0;
  float step = 0;
  Tokens numbers(line.substr(std::min(line.size(), kRecorderKey.size() + phase.size() + 1)));
  if ((phase != "recording" && phase != "finished") || !numbers.Read(frames) || !numbers.Read(step) ||
      !numbers.End() || frames < 0 || !(step > 0)) {
    reason = lines.Where() + "cannot read the recorder's state";
    return false;
  }
  saved.phase = phase == "recording" ? GameRecorder::Phase::Recording : GameRecorder::Phase::Finished;
  saved.frames = frames;
  saved.step = step;
  saved.text.clear();
  const std::string where = lines.Where();
  while (lines.NextStartsWith(kRecordKey)) {
    lines.Next(line);
    saved.text.append(line.substr(kRecordKey.size()));
    saved.text += '\n';
  }
  ParsedRecord parsed;
  std::string why;
  if (!ReadRecord(saved.text, parsed, why, saved.phase == GameRecorder::Phase::Recording)) {
    reason = where + "the game's record: " + why;
    return false;
  }
  // The recorder steps on from the record's last step and last frame.
  float lastStep = parsed.step;
  for (const RecordEntry& e : parsed.entries) {
    if (e.kind == RecordEntry::Kind::Step) lastStep = e.seconds;
  }
  const long long lastFrame = parsed.entries.empty() ? 0 : parsed.entries.back().frame;
  if (saved.frames < lastFrame || lastStep != step ||
      (parsed.result && parsed.result->frames != saved.frames)) {
    reason = where + "the recorder's frames do not match its record";
    return false;
  }
  return true;
}

}  // namespace

// Gives others the sum a snapshot needs. The text must run through the newline before the checksum
// line, or the result will not match what CheckChecksum computes.
std::uint64_t SnapshotChecksum(std::string_view covered) { return Checksum(covered); }

std::uint64_t ReadableValuesHash(Game& g) {
  // The same walk as the snapshot's, so the walk is in the code once.
  Hasher h;
  VisitValues(g, h);
  const Platform& p = g.platform();
  for (const WaitingSlot& slot : p.waiter.Slots()) {
    h.Word(slot.routine == nullptr ? 0 : 1);
    h.Value(slot.left);
  }
  for (std::string_view name : kMusicNames) {
    const MusicSource* m = p.audio.FindMusic(name);
    h.Value(m != nullptr && m->IsPlaying());
  }
  const RandomPosition r = p.random.Position();
  h.Word(r.state);
  h.Word(r.inc);
  return h.sum();
}

void WriteSnapshot(Game& game, std::string& out, bool withRecord) {
  // clear does not give the string's memory up in practice, so a caller that saves often can pass
  // the same string again. The reserve covers the usual size and the record, which spares repeated
  // growth.
  out.clear();
  out.reserve(16384 + (withRecord ? game.recorder.text().size() + 1024 : 0));
  out += kMagic;
  AppendInt(out, kSnapshotVersion);
  out += '\n';
  Writer w(out);
  VisitValues(game, w);

  const Platform& p = game.platform();
  const WaitingSlots slots = p.waiter.Slots();
  for (std::size_t i = 0; i < slots.size(); ++i) {
    // Empty places get no line, and the index in the key keeps the others where they were.
    if (slots[i].routine == nullptr) continue;
    out += kWaitingKey;
    AppendInt(out, static_cast<long long>(i));
    out += ' ';
    const std::string_view name = game.RoutineName(slots[i].routine);
    out += name.empty() ? std::string_view("unnamed") : name;
    out += ' ';
    AppendFloat(out, slots[i].left);
    out += '\n';
  }
  for (std::string_view name : kMusicNames) {
    const MusicSource* m = p.audio.FindMusic(name);
    out += kMusicKey;
    // The key is already in the string, so Value only completes it to one name. A track that is
    // not found is written as 0 and not skipped, because the reader expects a line for each name.
    w.Value(name, m != nullptr && m->IsPlaying());
  }
  const RandomPosition r = p.random.Position();
  out += kRandomKey;
  out += ' ';
  AppendHex(out, r.state, 16);
  out += ' ';
  AppendHex(out, r.inc, 16);
  out += '\n';

  const GameRecorder& recorder = game.recorder;
  // An idle recorder leaves no lines at all, and the reader takes their absence to mean there is
  // no record.
  if (withRecord && recorder.phase() != GameRecorder::Phase::Idle) {
    out += kRecorderKey;
    out += recorder.phase() == GameRecorder::Phase::Recording ? "recording " : "finished ";
    AppendInt(out, recorder.frames());
    out += ' ';
    AppendFloat(out, recorder.step());
    out += '\n';
    std::string_view rest = recorder.text();
    // Each line of the record gets its own key in front, so none can be mistaken for another part
    // of the snapshot. A final newline leaves rest empty and adds no extra line, while an empty
    // line inside the record is kept.
    while (!rest.empty()) {
      const std::size_t end = rest.find('\n');
      out += kRecordKey;
      out.append(rest.substr(0, end));
      out += '\n';
      rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
    }
  }

  // Must be taken before the checksum's key is appended, since the sum covers only what stands
  // before that line.
  const std::uint64_t sum = Checksum(out);
  out += kChecksumKey;
  AppendHex(out, sum, 16);
  out += '\n';
}

std::string WriteSnapshot(Game& game) {
  std::string out;
  WriteSnapshot(game, out);
  return out;
}

bool StageSnapshot(std::string_view text, Game& game, StagedSnapshot& staged, std::string& reason) {
  std::string_view body;
  int version = 0;
  if (!CheckHeader(text, body, version, reason) || !CheckChecksum(text, body, reason)) return false;

  staged.values_.clear();
  staged.values_.reserve(1024);
  Lines lines(body, 2);
  Stager stager(lines, staged.values_, reason);
  VisitValues(game, stager);
  if (!stager.ok()) return false;
  staged.gameState_ = std::get<GameState>(staged.values_.front());
  const std::string mismatch = StateMismatch(staged.gameState_, stager.stateValues());
  if (!mismatch.empty()) {
    reason = "line 2: gameState " + std::string(StateName(staged.gameState_)) + " with " + mismatch;
    return false;
  }

  std::array<std::string_view, kWaitingSlots> names{};
  std::array<float, kWaitingSlots> left{};
  if (!StageWaiting(lines, game, names, left, reason)) return false;
  staged.waitingNames_ = names;
  staged.waitingLeft_ = left;

  for (std::size_t i = 0; i < kMusicNames.size(); ++i) {
    std::string_view value;
    const std::string key = std::string(kMusicKey) + std::string(kMusicNames[i]);
    bool playing = false;
    if (!lines.Take(key, value, reason)) return false;
    if (!Parse(value, playing)) {
      reason = lines.Where() + "cannot read whether " + std::string(kMusicNames[i]) + " plays";
      return false;
    }
    staged.music_[i] = playing;
  }

  std::string_view value;
  if (!lines.Take(kRandomKey, value, reason)) return false;
  Tokens t(value);
  if (!t.Hex64(staged.random_.state) || !t.Hex64(staged.random_.inc) || !t.End() ||
      staged.random_.inc % 2 == 0) {
    reason = lines.Where() + "cannot read the random engine's position";
    return false;
  }
  staged.record_ = GameRecorder::Saved{};
  if (version >= 3 && lines.NextStartsWith(kRecorderKey) && !StageRecord(lines, staged.record_, reason))
    return false;
  std::string_view extra;
  if (lines.Next(extra)) {
    reason =
        lines.Where() + "unexpected line after the " +
        (staged.record_.phase == GameRecorder::Phase::Idle ? "random engine's position" : "game's record");
    return false;
  }
  return true;
}

// Puts a staged snapshot into the game. It has no way to report failure, so it must only get what
// StageSnapshot accepted, for a game with the same fields and layout.
void ApplySnapshot(const StagedSnapshot& staged, Game& game) {
  Applier applier(staged.values_);
  VisitValues(game, applier);

  const Platform& p = game.platform();
  WaitingSlots slots{};
  for (std::size_t i = 0; i < slots.size(); ++i) {
    if (staged.waitingNames_[i].empty()) continue;
    // The routine is looked up again by its name, as staging kept no pointer. Places without a
    // name are passed on empty.
    slots[i] = WaitingSlot{game.FindRoutine(staged.waitingNames_[i]), staged.waitingLeft_[i]};
  }
  p.waiter.SetSlots(slots);
  for (std::size_t i = 0; i < kMusicNames.size(); ++i) {
    MusicSource* m = p.audio.FindMusic(kMusicNames[i]);
    // Only tracks whose state differs are touched, so one that is playing and should play is not
    // started over.
    if (m == nullptr || m->IsPlaying() == staged.music_[i]) continue;
    if (staged.music_[i]) {
      m->Play();
    } else {
      m->Stop();
    }
  }
  p.random.SetPosition(staged.random_);
  game.recorder.Restore(staged.record_);
}

// Either the whole snapshot takes effect or none of it: the game is written to only after every
// line has been accepted.
bool ReadSnapshot(std::string_view text, Game& game, std::string& reason) {
  StagedSnapshot staged;
  if (!StageSnapshot(text, game, staged, reason)) return false;
  ApplySnapshot(staged, game);
  return true;
}

}  // namespace ft
