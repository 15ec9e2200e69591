/*
 * Writes a game down as lines of text while it is played, reads such text back strictly, and plays
 * it again to compare. BeforePress snapshots the machine, AfterPress turns that snapshot into a
 * start state once a game has begun, and AfterFrame counts frames until game over adds the result
 * and a checksum. ReadRecord parses the same lines in the same order into a ParsedRecord.
 * RecordReplay rebuilds the start snapshot from that, repeats the presses at their frames and
 * checks each one. Writer and reader share the keys and number spellings, so neither can change
 * alone.
 */
#include "game/game_record.h"

#include <charconv>
#include <cmath>
#include <cstring>
#include <memory>

#include "game/game.h"
#include "game/snapshot.h"
#include "platform/frame_waiter.h"
#include "platform/pcg32.h"

namespace ft {

namespace {

constexpr std::string_view kMagic = "fruit-trails record ";
// Every key ends in a blank, so a match covers the whole first word of a line. Trimmed counts on
// that blank when it names a key in a message.
constexpr std::string_view kBuildKey = "build ";
constexpr std::string_view kFrameStepKey = "frame-step ";
constexpr std::string_view kStartKey = "start ";
constexpr std::string_view kPressKey = "press ";
constexpr std::string_view kStepKey = "step ";
constexpr std::string_view kResultKey = "result ";
constexpr std::string_view kChecksumKey = "checksum ";
// StartSnapshot writes this first line itself and its text goes to ReadSnapshot, so it has to stay
// in step with the snapshot format.
constexpr std::string_view kSnapshotMagic = "fruit-trails snapshot ";

// Longer than any game plays (the simulator calls a game of a million frames
// stuck), so that a damaged record cannot make a replay run for hours.
constexpr long long kMostFrames = 10'000'000;
// A frame of more than a minute is no frame a host runs.
constexpr float kLongestStep = 60;

// After every line added in a press, at least this much room stays, so that
// the frame that ends the game writes its result without allocating.
constexpr std::size_t kRoom = 512;

// The two states from which a Start can begin a new game. Leaving them during a press is what
// tells AfterPress that one began.
bool IsBetweenGames(GameState s) { return In(s, GameState::StartScreen, GameState::GameOver); }

void AppendInt(std::string& out, long long v) {
  // The longest 64-bit value takes 20 characters with its sign, so the conversion cannot run out
  // of room and its error code needs no test.
  char buf[24];
  const auto r = std::to_chars(buf, buf + sizeof buf, v);
  out.append(buf, r.ptr);
}

// Writes exactly the given number of digits, highest first, keeping leading zeros and dropping
// bits above them: 0x2a with 8 digits gives 0000002a. The fixed width is what Hex demands when
// reading.
void AppendHex(std::string& out, std::uint64_t v, int digits) {
  static constexpr char kDigits[] = "0123456789abcdef";
  for (int shift = (digits - 1) * 4; shift >= 0; shift -= 4) out += kDigits[(v >> shift) & 0xFu];
}

// Copies the bytes rather than converting the value, so FloatOf gives back the identical float.
std::uint32_t BitsOf(float f) {
  std::uint32_t bits = 0;
  std::memcpy(&bits, &f, sizeof bits);
  return bits;
}
float FloatOf(std::uint32_t bits) {
  float f = 0;
  std::memcpy(&f, &bits, sizeof f);
  return f;
}

// A frame step: "1/60" when it is exactly one over a whole number, as every
// host's step is; otherwise its bit pattern, so it reads back exactly.
void AppendSeconds(std::string& out, float seconds) {
  // The division is repeated in float, as ReadSeconds will do it, and must hit the same value.
  // 1/60 as a float rounds to n = 60 and is written "1/60"; 0.75 rounds to n = 1, which gives 1.0,
  // so it is written as x3f400000.
  if (seconds > 0 && seconds <= 1) {
    const long n = std::lround(1.0 / seconds);
    if (n >= 1 && n <= 10000 && 1.0f / static_cast<float>(n) == seconds) {
      out += "1/";
      AppendInt(out, n);
      return;
    }
  }
  out += 'x';
  AppendHex(out, BitsOf(seconds), 8);
}

// Accepts one spelling per number: no empty word, no leading zero except "0" itself, no plus sign,
// nothing after the digits. A value too large for T fails through the error code. With a signed T
// a minus sign still gets through, so callers that need a range test it themselves.
template <typename T>
bool WholeNumber(std::string_view w, T& v) {
  if (w.empty() || (w.size() > 1 && w[0] == '0') || w[0] == '+') return false;
  const auto r = std::from_chars(w.data(), w.data() + w.size(), v);
  return r.ec == std::errc() && r.ptr == w.data() + w.size();
}

// The digits are checked first because from_chars would also take capitals. With the exact length
// required too, each value has a single spelling, the one AppendHex writes.
template <typename U>
bool Hex(std::string_view w, U& v, std::size_t digits) {
  if (w.size() != digits) return false;
  for (char c : w) {
    if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
  }
  const auto r = std::from_chars(w.data(), w.data() + w.size(), v, 16);
  return r.ec == std::errc() && r.ptr == w.data() + w.size();
}

bool ReadSeconds(std::string_view w, float& seconds) {
  if (w.substr(0, 2) == "1/") {
    int n = 0;
    // The same range of n that AppendSeconds writes; refusing 0 also keeps the division below
    // defined.
    if (!WholeNumber(w.substr(2), n) || n < 1 || n > 10000) return false;
    seconds = 1.0f / static_cast<float>(n);
    return true;
  }
  std::uint32_t bits = 0;
  if (w.empty() || w[0] != 'x' || !Hex(w.substr(1), bits, 8)) return false;
  seconds = FloatOf(bits);
  // A bit pattern can spell infinity, a NaN or a negative number, none of which may reach
  // Game::Frame as a step.
  return std::isfinite(seconds) && seconds > 0 && seconds <= kLongestStep;
}

// The words of a line, split at single blanks.
class Words {
 public:
  explicit Words(std::string_view text) : rest_(text) {}
  // Fails on an empty word, so a leading or doubled blank is refused. After "a " the word a is
  // returned but End is still false, which lets callers that finish with End refuse a trailing
  // blank as well.
  bool Next(std::string_view& w) {
    if (done_) return false;
    const std::size_t blank = rest_.find(' ');
    w = rest_.substr(0, blank);
    done_ = blank == std::string_view::npos;
    rest_ = done_ ? std::string_view() : rest_.substr(blank + 1);
    return !w.empty();
  }
  bool End() const { return done_; }

 private:
  std::string_view rest_;
  bool done_ = false;
};

std::string_view NameOf(std::string_view line) { return line.substr(0, line.find(' ')); }

// The lines of a snapshot between its first line and its checksum.
std::vector<std::string_view> BodyLines(std::string_view snapshot) {
  // The views point into the caller's snapshot text, which must outlive them.
  std::vector<std::string_view> lines;
  lines.reserve(1024);
  std::size_t start = snapshot.find('\n');
  start = start == std::string_view::npos ? snapshot.size() : start + 1;
  while (start < snapshot.size()) {
    std::size_t end = snapshot.find('\n', start);
    if (end == std::string_view::npos) end = snapshot.size();
    lines.push_back(snapshot.substr(start, end - start));
    start = end + 1;
  }
  // Only a last line that is a checksum is dropped. The checksum covers one particular text, so it
  // means nothing once lines are compared or merged.
  if (!lines.empty() && lines.back().substr(0, kChecksumKey.size()) == kChecksumKey) lines.pop_back();
  return lines;
}

// The values come first, in the same order on every machine of a build;
// after them the waiting routines, the music and the random engine, which
// a record always keeps whole.
std::size_t ValueLineCount(const std::vector<std::string_view>& lines) {
  // Counts up to the first waiting or music line, or all the lines when there is neither.
  std::size_t n = 0;
  while (n < lines.size() && lines[n].substr(0, 8) != "waiting." && lines[n].substr(0, 6) != "music.") ++n;
  return n;
}

// The services of a machine that nobody plays: what the start state of a
// record is told apart from.
class Nobody final : public Audio,
                     public IntStore,
                     public ErrorLog,
                     public Links,
                     public AdvertService,
                     public UsageStats {
 public:
  void PlayOneShot(Clip, float, float) override {}
  MusicSource* FindMusic(std::string_view) override { return nullptr; }
  // Stored numbers read as 0 and writes vanish, so nothing a real host has saved reaches the fresh
  // machine.
  int GetInt(std::string_view) override { return 0; }
  void SetInt(std::string_view, int) override {}
  void Error(std::string_view) override {}
  void Open(std::string_view) override {}
  bool IsInitialized() const override { return false; }
  bool IsReady() const override { return false; }
  void ShowDefault() override {}
  void StartRecording() override {}
  void Event(std::string_view, std::string_view, std::string_view, std::int64_t) override {}
};

struct FreshMachine {
  // The services are declared above game, so they exist before it is built from them and are
  // destroyed after it. The recorder is switched off before Start so that this throwaway machine
  // keeps no record.
  FreshMachine() : game(Platform{nobody, random, nobody, nobody, nobody, nobody, nobody, waiter}) {
    game.recorder.enabled = false;
    game.Start();
  }
  Nobody nobody;
  Pcg32Random random;
  FrameWaiter waiter;
  Game game;
};

std::string FreshSnapshot() {
  // The machine lives on the heap, as a whole Game may be large for the stack, and is gone when
  // the text is returned.
  auto machine = std::make_unique<FreshMachine>();
  std::string out;
  WriteSnapshot(machine->game, out, false);
  return out;
}

// The start state as the lines that differ from a fresh machine's.
void AppendStartChanges(std::string_view fresh, std::string_view now, std::string& out) {
  const std::vector<std::string_view> a = BodyLines(fresh);
  const std::vector<std::string_view> b = BodyLines(now);
  const std::size_t na = ValueLineCount(a);
  const std::size_t nb = ValueLineCount(b);
  for (std::size_t i = 0; i < b.size(); ++i) {
    // The counts are compared before a[i] is read, which keeps the index in range. If they differ,
    // lines cannot be paired by position and every line is written. Lines from nb on are written
    // even when equal, because StartSnapshot takes none of them from the fresh machine.
    if (i < nb && na == nb && a[i] == b[i]) continue;
    out += kStartKey;
    out.append(b[i]);
    out += '\n';
  }
}

}  // namespace

std::uint32_t CheckpointHash(Game& game) {
  // Folds both halves into 32 bits, so a change in the upper half shows too: 0x0000000100000003
  // becomes 3 ^ 1 = 2.
  const std::uint64_t h = ReadableValuesHash(game);
  return static_cast<std::uint32_t>(h ^ (h >> 32));
}

std::string DescribeResult(const RecordResult& r) {
  // The singular is used for exactly 1, so zero reads "0 features, 0 jackpots".
  return std::to_string(r.frames) + " frames, bank £" + std::to_string(r.bank) + ", best win £" +
         std::to_string(r.bestWin) + ", " + std::to_string(r.featuresWon) +
         (r.featuresWon == 1 ? " feature, " : " features, ") + std::to_string(r.jackpotsWon) +
         (r.jackpotsWon == 1 ? " jackpot" : " jackpots");
}

// --- Recording ---------------------------------------------------------------

void GameRecorder::BeforePress(Game& game, Operation op) {
  // Cleared first, so a snapshot from an earlier press cannot start a record now. The snapshot
  // must be taken before the operation runs, since afterwards the start state is gone; whether a
  // game really began is known only in AfterPress.
  startTaken_ = false;
  if (!enabled || op != Operation::SpinReels || !IsBetweenGames(game.shared.gameState)) return;
  WriteSnapshot(game, startScratch_, false);
  startTaken_ = true;
}

void GameRecorder::AfterPress(Game& game, Operation op) {
  if (!enabled) return;
  // A Start that left the state between games began nothing, and its snapshot is dropped. When one
  // did begin, Begin sets the phase to Recording and the same press is then added below as the
  // first entry, at frame 0, as the reader requires.
  if (startTaken_ && !IsBetweenGames(game.shared.gameState)) Begin(game);
  startTaken_ = false;
  if (phase_ == Phase::Recording) AddPress(game, op);
}

void GameRecorder::AfterFrame(Game& game) {
  if (phase_ != Phase::Recording || !enabled) return;
  const float dt = game.time.seconds;
  // The line is written before frames_ goes up, so it names the frame that used the new step. If
  // frame 101 is the first at 1/30, the line is "step 100 1/30", and a replay with 100 frames
  // behind it takes the step before running that frame.
  if (dt != step_) {
    if (text_.capacity() - text_.size() < kRoom / 4) KeepRoom();
    text_ += kStepKey;
    AppendInt(text_, frames_);
    text_ += ' ';
    AppendSeconds(text_, dt);
    text_ += '\n';
    step_ = dt;
  }
  ++frames_;
  if (game.shared.gameState != GameState::GameOver) return;
  text_ += kResultKey;
  // RecordReader::Result reads these five numbers in this order.
  for (long long v :
       {frames_, static_cast<long long>(game.shared.bank), static_cast<long long>(game.tally.bestWin),
        static_cast<long long>(game.tally.featuresWon), static_cast<long long>(game.tally.jackpotsWon)}) {
    AppendInt(text_, v);
    text_ += ' ';
  }
  // Turns the blank after the last number into the line's end, which must happen before the
  // checksum is taken.
  text_.back() = '\n';
  // Covers everything from the first line through the newline of the result line; the reader
  // measures the same stretch.
  const std::uint64_t sum = SnapshotChecksum(text_);
  text_ += kChecksumKey;
  AppendHex(text_, sum, 16);
  text_ += '\n';
  // From here presses and frames add nothing, and the text stays whole until the next Begin clears
  // it.
  phase_ = Phase::Finished;
}

void GameRecorder::Begin(Game& game) {
  // Building a whole machine is costly, so its snapshot is kept for the later games of this
  // recorder.
  if (fresh_.empty()) fresh_ = FreshSnapshot();
  text_.clear();
  text_.reserve(8192);
  text_ += kMagic;
  AppendInt(text_, kRecordVersion);
  text_ += '\n';
  text_ += kBuildKey;
  text_ += GameVersion();
  text_ += ' ';
  text_ += CoreSourcesHash();
  text_ += '\n';
  // Before the first frame has run the host's step is not known yet; the
  // first frame then names it.
  step_ = game.time.seconds > 0 ? game.time.seconds : 1.0f / 60;
  text_ += kFrameStepKey;
  AppendSeconds(text_, step_);
  text_ += '\n';
  // startScratch_ holds the state before the press, not the state the game has by now; the first
  // press entry carries the machine from one to the other.
  AppendStartChanges(fresh_, startScratch_, text_);
  frames_ = 0;
  phase_ = Phase::Recording;
}

// Runs after the operation, so the bank and hash are those the press left behind. The frame is the
// number of frames already run, which places the press before the next one.
void GameRecorder::AddPress(Game& game, Operation op) {
  text_ += kPressKey;
  AppendInt(text_, frames_);
  text_ += ' ';
  text_ += OperationName(op);
  text_ += ' ';
  AppendInt(text_, game.shared.bank);
  text_ += ' ';
  AppendHex(text_, CheckpointHash(game), 8);
  text_ += '\n';
  KeepRoom();
}

// At least doubles the text when room is short, so growth is rare. With 8000 of 8192 bytes used,
// 192 remain and 16000 are reserved; with a short text of 300 bytes and too little room, 812 are.
void GameRecorder::KeepRoom() {
  if (text_.capacity() - text_.size() < kRoom)
    text_.reserve(std::max(text_.size() * 2, text_.size() + kRoom));
}

void GameRecorder::Restore(const Saved& saved) {
  phase_ = saved.phase;
  frames_ = saved.frames;
  step_ = saved.step;
  text_ = saved.text;
  // The scratch snapshot is not part of Saved, so a start pending before the restore must not be
  // used.
  startTaken_ = false;
  // A copied string may have hardly any spare capacity, so the room for the closing lines is made
  // again.
  KeepRoom();
}

// --- Reading -----------------------------------------------------------------

namespace {

// Reads strictly forward, one line at a time, and stops at the first fault with its line number in
// reason. Fields already stored in out stay there after a refusal, so the caller should use out
// only on success.
class RecordReader {
 public:
  RecordReader(std::string_view text, ParsedRecord& out, std::string& reason)
      : rest_(text), out_(out), reason_(reason) {}

  bool Read(bool unfinished) {
    std::string_view line;
    if (!Header()) return false;
    if (!Take(kBuildKey, line) || !Build(line)) return false;
    if (!Take(kFrameStepKey, line)) return false;
    if (!ReadSeconds(line, out_.step)) return Bad("cannot read the frame step");
    out_.startLines.clear();
    // Peek matches only when text remains, so the result of Next needs no test in this loop or in
    // the one over the entries.
    while (Peek(kStartKey)) {
      Next(line);
      if (cutLine_) return Bad("the record is cut short (its last line is unfinished)");
      const std::string_view body = line.substr(kStartKey.size());
      if (NameOf(body).empty() || body.find(' ') == std::string_view::npos)
        return Bad("a start value with no value");
      out_.startLines.append(body);
      out_.startLines += '\n';
    }
    out_.entries.clear();
    while (Peek(kPressKey) || Peek(kStepKey)) {
      Next(line);
      if (!Entry(line)) return false;
    }
    // AfterPress produces this opening for every game. When the text stops before any entry, a
    // finished record is reported as cut short, which is the more useful reason.
    if (out_.entries.empty() || out_.entries.front().kind != RecordEntry::Kind::Press ||
        out_.entries.front().op != Operation::SpinReels || out_.entries.front().frame != 0) {
      if (rest_.empty() && !unfinished) return Bad("the record is cut short (no result line at its end)");
      return Bad("the game does not begin with Start at frame 0");
    }
    out_.result.reset();
    if (unfinished) {
      if (rest_.empty()) return true;
      Next(line);
      return Bad("unexpected line in a game still being played");
    }
    if (rest_.empty()) return Bad("the record is cut short (no result line at its end)");
    if (!Take(kResultKey, line) || !Result(line)) return false;
    // Taken while rest_ points just past the result line, before the checksum line is consumed, so
    // it counts exactly the bytes the recorder summed.
    const std::size_t covered = static_cast<std::size_t>(rest_.data() - text_start());
    if (rest_.empty()) return Bad("the record is cut short (no checksum line at its end)");
    if (!Take(kChecksumKey, line)) return false;
    std::uint64_t stored = 0;
    if (!Hex(line, stored, 16)) return Bad("the checksum line is damaged");
    if (SnapshotChecksum(std::string_view(text_start(), covered)) != stored)
      return Bad("the checksum does not match: the record is damaged");
    if (rest_.empty()) return true;
    Next(line);
    return Bad("unexpected line after the checksum");
  }

  // Has to be called before Read, which subtracts this pointer from rest_ to find how many bytes
  // the checksum covers.
  void SetStart(const char* start) { start_ = start; }

 private:
  const char* text_start() const { return start_; }

  bool Bad(std::string what) {
    reason_ = "line " + std::to_string(number_) + ": " + std::move(what);
    return false;
  }
  bool Peek(std::string_view key) const { return rest_.substr(0, key.size()) == key; }
  // A last line without its newline is still returned but sets cutLine_. Callers refuse it,
  // because a number cut off halfway could still look valid.
  bool Next(std::string_view& line) {
    if (rest_.empty()) return false;
    const std::size_t end = rest_.find('\n');
    ++number_;
    if (end == std::string_view::npos) {
      line = rest_;
      rest_ = {};
      cutLine_ = true;
      return true;
    }
    line = rest_.substr(0, end);
    rest_ = rest_.substr(end + 1);
    return true;
  }
  // The next line when it starts with key (the rest of it in value).
  bool Take(std::string_view key, std::string_view& value) {
    std::string_view line;
    if (!Next(line)) {
      // No line was there to count, so the number is moved on to where the line should have been.
      ++number_;
      return Bad("the record ends before its " + std::string(Trimmed(key)) + " line");
    }
    if (cutLine_) return Bad("the record is cut short (its last line is unfinished)");
    if (line.substr(0, key.size()) != key)
      return Bad("expected " + std::string(Trimmed(key)) + ", found \"" + Printable(NameOf(line)) + "\"");
    value = line.substr(key.size());
    return true;
  }
  static std::string_view Trimmed(std::string_view key) { return key.substr(0, key.size() - 1); }
  // Keeps a reason on one line whatever the record holds: at most 40 characters, with control
  // characters and quotes shown as question marks.
  static std::string Printable(std::string_view w) {
    std::string s;
    for (char c : w.substr(0, 40))
      s += (static_cast<unsigned char>(c) < 0x20 || c == 0x7f || c == '"') ? '?' : c;
    return s;
  }

  bool Header() {
    std::string_view line;
    if (!Next(line)) {
      number_ = 1;
      return Bad("the record is empty");
    }
    if (line.substr(0, kMagic.size()) != kMagic) return Bad("not a Fruit Trails game record");
    int version = 0;
    if (!WholeNumber(line.substr(kMagic.size()), version)) return Bad("not a Fruit Trails game record");
    // Tested before any other line is read, since a different format may order or spell them
    // differently.
    if (version != kRecordVersion)
      return Bad("record format version " + std::to_string(version) + "; this build reads version " +
                 std::to_string(kRecordVersion));
    if (cutLine_) return Bad("the record is cut short in its first line");
    out_.version = version;
    return true;
  }

  bool Build(std::string_view line) {
    Words w(line);
    std::string_view version, hash;
    if (!w.Next(version) || !w.Next(hash) || !w.End() || version.size() > 32 || hash.size() != 16)
      return Bad("cannot read the build");
    std::uint64_t bits = 0;
    // The value is parsed only to check the digits; the hash is kept as text, which SameBuild
    // compares.
    if (!Hex(hash, bits, 16)) return Bad("cannot read the build");
    out_.gameVersion = std::string(version);
    out_.coreHash = std::string(hash);
    return true;
  }

  bool Entry(std::string_view line) {
    if (cutLine_) return Bad("the record is cut short (its last line is unfinished)");
    RecordEntry e;
    std::string_view word;
    const bool press = line.substr(0, kPressKey.size()) == kPressKey;
    Words w(line.substr(press ? kPressKey.size() : kStepKey.size()));
    if (!w.Next(word) || !WholeNumber(word, e.frame) || e.frame < 0 || e.frame > kMostFrames)
      return Bad("cannot read the frame");
    const long long last = out_.entries.empty() ? 0 : out_.entries.back().frame;
    // Equal frames are allowed, as several presses may fall between two frames. A lower one would
    // stall the replay: Step matches the frame exactly and moves through the entries with one
    // index.
    if (e.frame < last) return Bad("a frame before the line above's");
    if (press) {
      e.kind = RecordEntry::Kind::Press;
      if (!w.Next(word)) return Bad("cannot read the press");
      const std::optional<Operation> op = ParseOperation(word);
      if (!op) return Bad("no operation named \"" + Printable(word) + "\"");
      e.op = *op;
      if (!w.Next(word) || !ReadInt(word, e.bank)) return Bad("cannot read the bank");
      if (!w.Next(word) || !Hex(word, e.hash, 8) || !w.End()) return Bad("cannot read the checkpoint");
    } else {
      e.kind = RecordEntry::Kind::Step;
      if (!w.Next(word) || !ReadSeconds(word, e.seconds) || !w.End())
        return Bad("cannot read the frame step");
    }
    out_.entries.push_back(e);
    return true;
  }

  // Negative numbers are spelled as strictly as the others: "-5" is read, while "-", "-0" and
  // "-05" are refused.
  static bool ReadInt(std::string_view w, int& v) {
    if (!w.empty() && w[0] == '-') {
      if (w.size() == 1 || w[1] == '0') return false;
      const auto r = std::from_chars(w.data(), w.data() + w.size(), v);
      return r.ec == std::errc() && r.ptr == w.data() + w.size();
    }
    return WholeNumber(w, v);
  }

  bool Result(std::string_view line) {
    Words w(line);
    RecordResult r;
    std::string_view word;
    if (!w.Next(word) || !WholeNumber(word, r.frames) || r.frames > kMostFrames)
      return Bad("cannot read the result");
    for (int* v : {&r.bank, &r.bestWin, &r.featuresWon, &r.jackpotsWon}) {
      if (!w.Next(word) || !ReadInt(word, *v)) return Bad("cannot read the result");
    }
    if (!w.End()) return Bad("cannot read the result");
    // Also refuses a negative frame count, because the entries are not empty here and none has a
    // frame below 0.
    if (!out_.entries.empty() && out_.entries.back().frame > r.frames)
      return Bad("the game ends before its last press");
    out_.result = r;
    return true;
  }

  std::string_view rest_;
  ParsedRecord& out_;
  std::string& reason_;
  const char* start_ = nullptr;
  int number_ = 0;
  bool cutLine_ = false;
};

}  // namespace

bool ReadRecord(std::string_view text, ParsedRecord& out, std::string& reason, bool unfinished) {
  RecordReader reader(text, out, reason);
  reader.SetStart(text.data());
  return reader.Read(unfinished);
}

// Depends on the changes being in the order of the fresh machine's lines. With fresh values "a 1",
// "b 2", "c 3" and the change "b 5", the result is "a 1", "b 5", "c 3". A change whose name is not
// met holds back those after it, and all of them land at the end.
std::string StartSnapshot(const ParsedRecord& record) {
  const std::string fresh = FreshSnapshot();
  const std::vector<std::string_view> a = BodyLines(fresh);
  const std::size_t na = ValueLineCount(a);
  std::vector<std::string_view> changes;
  std::string_view rest = record.startLines;
  while (!rest.empty()) {
    const std::size_t end = rest.find('\n');
    changes.push_back(rest.substr(0, end));
    rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
  }
  std::string out;
  out.reserve(fresh.size() + record.startLines.size());
  out += kSnapshotMagic;
  out += std::to_string(kSnapshotVersion);
  out += '\n';
  std::size_t next = 0;
  for (std::size_t i = 0; i < na; ++i) {
    const bool changed = next < changes.size() && NameOf(changes[next]) == NameOf(a[i]);
    out.append(changed ? changes[next++] : a[i]);
    out += '\n';
  }
  // What is left is normally the waiting routines, music and random engine. The fresh machine's
  // own are left out above by stopping at na, so they do not appear twice.
  for (; next < changes.size(); ++next) {
    out.append(changes[next]);
    out += '\n';
  }
  // The merged text is new, so it needs its own checksum.
  const std::uint64_t sum = SnapshotChecksum(out);
  out += kChecksumKey;
  AppendHex(out, sum, 16);
  out += '\n';
  return out;
}

// --- Replaying ---------------------------------------------------------------

bool RecordReplay::Begin(const ParsedRecord& record, Game& game, std::string& reason) {
  // Stays true through every refusal below, so Step on a replay that did not begin runs nothing.
  over_ = true;
  // Only the address is kept: the record must outlive the replay and stay unchanged while it runs.
  record_ = &record;
  difference_.reset();
  // Step and Agrees read the result's numbers, so a game still being played cannot be replayed.
  if (!record.result) {
    reason = "the record's game is not finished";
    return false;
  }
  if (!record.SameBuild()) {
    reason = "the record was made by build " + record.gameVersion + " " + record.coreHash +
             "; this is build " + std::string(GameVersion()) + " " + std::string(CoreSourcesHash());
    return false;
  }
  std::string why;
  if (!ReadSnapshot(StartSnapshot(record), game, why)) {
    reason = "the record's start state does not read: " + why;
    return false;
  }
  next_ = 0;
  presses_ = 0;
  frames_ = 0;
  step_ = record.step;
  over_ = false;
  return true;
}

bool RecordReplay::Step(Game& game) {
  if (over_) return false;
  const std::vector<RecordEntry>& entries = record_->entries;
  // Carries out all entries due at this frame count in their written order, before the frame runs.
  // New steps and presses share the one list.
  while (next_ < entries.size() && entries[next_].frame == frames_) {
    const RecordEntry& e = entries[next_++];
    if (e.kind == RecordEntry::Kind::Step) {
      step_ = e.seconds;
      continue;
    }
    game.Invoke(e.op);
    ++presses_;
    // Later presses are still made, but only the first difference is kept, since those after it
    // mostly follow from it.
    if (difference_) continue;
    std::string what;
    // The bank goes first because its message tells a reader more; the hash is worked out only
    // when the banks agree.
    if (game.shared.bank != e.bank) {
      what = "bank " + std::to_string(game.shared.bank) + ", recorded " + std::to_string(e.bank);
    } else if (const std::uint32_t hash = CheckpointHash(game); hash != e.hash) {
      std::string mine, theirs;
      AppendHex(mine, hash, 8);
      AppendHex(theirs, e.hash, 8);
      what = "values hash " + mine + ", recorded " + theirs;
    }
    if (!what.empty()) difference_ = RecordDifference{presses_, e.frame, e.op, std::move(what)};
  }
  // Tested after the due presses, so one at the record's last frame is still made. With 500 frames
  // recorded, a replay not over after 500 stops here instead of running on.
  if (frames_ >= record_->result->frames) {
    over_ = true;
    return false;
  }
  game.Frame(step_);
  ++frames_;
  if (game.shared.gameState == GameState::GameOver) over_ = true;
  return !over_;
}

void RecordReplay::Finish(Game& game) {
  while (Step(game)) {
  }
}

RecordResult RecordReplay::result(const Game& game) const {
  return RecordResult{frames_, game.shared.bank, game.tally.bestWin, game.tally.featuresWon,
                      game.tally.jackpotsWon};
}

// A game that ends early is caught by the frame count in the result, and one that has not ended by
// the state, even if its other numbers match.
bool RecordReplay::Agrees(const Game& game) const {
  return over_ && record_ != nullptr && record_->result && !difference_ &&
         game.shared.gameState == GameState::GameOver && result(game) == *record_->result;
}

// Does not test for agreement itself: after a replay that agrees it would still say the result
// differs, so ask Agrees first.
std::string RecordReplay::Disagreement(const Game& game) const {
  if (difference_) {
    return "press " + std::to_string(difference_->press) + " at frame " + std::to_string(difference_->frame) +
           " (" + std::string(OperationName(difference_->op)) + "): " + difference_->what;
  }
  if (record_ == nullptr || !record_->result) return "nothing was replayed";
  if (game.shared.gameState != GameState::GameOver)
    return "the game was not over at frame " + std::to_string(frames_) + ", where the record's ended";
  return "the result differs: replayed " + DescribeResult(result(game)) + "; recorded " +
         DescribeResult(*record_->result);
}

}  // namespace ft
