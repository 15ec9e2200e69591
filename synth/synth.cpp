// Index of this file:
// - Tones and the score they are mixed in: Tone (With, Vibrato), Note,
//   Slide, PolyBlep, Score
// - The effects, one function a clip in the clips' order: Blip .. Step
// - The music loops: FeatureMusic, NudgeMusic
// - The entry points: SynthesiseClip, SynthesiseMusic

#include "synth/synth.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <initializer_list>

namespace ft {

namespace {

// Turns short lists of timed tones into mono float samples. An entry point makes a fresh Score at
// the caller's sample rate and hands it to one recipe function, which adds its tones and then
// calls Render. Render adds the tones into one buffer, filters the sum and scales it last, so a
// tone's gain sets its balance within its own sound and the peak given to Render sets the final
// loudness. Times are in seconds until RenderTone turns them into sample counts. Nothing clears a
// Score, so each sound needs its own.
constexpr double kPi = 3.14159265358979323846;

enum class Wave { Square, Triangle, Saw, Sine, Noise };

// One note of a score. Pitches are MIDI note numbers (69 is A 440 Hz); a note
// may slide from one pitch to another over its length.
struct Tone {
  double start = 0;
  double length = 0.1;
  double from = 69;
  double to = 69;
  Wave wave = Wave::Square;
  // The part of each cycle a square wave spends high: 0.5 is even, 0.125 a thin pulse. The other
  // waves ignore it.
  double duty = 0.5;
  double gain = 1;
  // Attack and release are fade times in seconds at the two ends of the tone. They lie inside its
  // length, and without them a note would start and stop with a click.
  double attack = 0.002;
  double release = 0.01;
  double decay = 0;  // exponential fall per second; 0 holds the level
  double vibratoHz = 0;
  double vibratoSemitones = 0;

  // Shapes the tone where it stands in its score.
  Tone& With(double toGain, double toDecay, double toDuty = 0.5) {
    gain = toGain;
    decay = toDecay;
    duty = toDuty;
    return *this;
  }
  Tone& Vibrato(double hz, double semitones) {
    vibratoHz = hz;
    vibratoSemitones = semitones;
    return *this;
  }
};

Tone Note(double start, double length, double pitch, Wave wave = Wave::Square) {
  Tone t;
  t.start = start;
  t.length = length;
  t.from = t.to = pitch;
  t.wave = wave;
  return t;
}

// The glide itself is made in RenderTone, which moves from the first pitch to the second over the
// whole length.
Tone Slide(double start, double length, double from, double to, Wave wave = Wave::Square) {
  Tone t = Note(start, length, from, wave);
  t.to = to;
  return t;
}

// Twelve semitones double the frequency: pitch 81 gives 880 Hz, pitch 57 gives 220 Hz.
double Hz(double pitch) { return 440.0 * std::pow(2.0, (pitch - 69) / 12); }

// sin(2 pi turns), from a series over the first quarter turn: the C
// library's sine, made for any argument, is a large piece of the browser's
// code, and the waves here need only this (within 1e-10).
double SineOfTurns(double turns) {
  double t = turns - std::floor(turns);  // 0 to 1
  if (t > 0.5) t -= 1;                   // -1/2 to 1/2
  if (t > 0.25) t = 0.5 - t;             // -1/4 to 1/4, the same sine
  if (t < -0.25) t = -0.5 - t;
  const double x = 2 * kPi * t, x2 = x * x;
  double term = x, sum = x;
  // Each term comes from the one before: n = 2 turns x into -x^3/6, n = 4 turns that into x^5/120,
  // and so on up to x^17. This needs no powers or factorials.
  for (int n = 2; n <= 16; n += 2) {
    term *= -x2 / (n * (n + 1));
    sum += term;
  }
  return sum;
}

// Smooths the jump of a square or saw edge over one sample, which keeps the
// high notes from aliasing into a hiss.
double PolyBlep(double t, double dt) {
  if (t < dt) {
    t /= dt;
    return t + t - t * t - 1;
  }
  if (t > 1 - dt) {
    t = (t - 1) / dt;
    return t * t + t + t + 1;
  }
  return 0;
}

class Score {
 public:
  explicit Score(int rate) : rate_(rate) {}

  void Add(const Tone& tone) { tones_.push_back(tone); }
  // A note or a slide added to the score, shaped where it stands: one copy
  // of the tone's making for the whole score rather than one at every note.
  Tone& AddNote(double start, double length, double pitch, Wave wave = Wave::Square) {
    return tones_.emplace_back(Note(start, length, pitch, wave));
  }
  Tone& AddSlide(double start, double length, double from, double to, Wave wave = Wave::Square) {
    return tones_.emplace_back(Slide(start, length, from, to, wave));
  }
  // The shape is a copy whose start and pitches are replaced for every note, so callers may pass 0
  // for them; its length, wave, gain and fades are kept. A length above the step makes neighbours
  // overlap.
  void Arpeggio(double start, double step, std::initializer_list<double> pitches, Tone shape) {
    for (double p : pitches) {
      shape.start = start;
      shape.from = shape.to = p;
      Add(shape);
      start += step;
    }
  }

  // Mixes every tone into `seconds` of samples, softens the top end and
  // scales the loudest sample to `peak`.
  std::vector<float> Render(double seconds, double peak) const {
    std::vector<float> out(static_cast<std::size_t>(std::ceil(seconds * rate_)), 0.0f);
    // The fixed seed makes a score render the same way each time. It moves on after every tone,
    // noise or not, so that two noise tones do not share one sequence; inserting a tone therefore
    // changes the noise of those after it.
    std::uint32_t seed = 0x1234567u;
    for (const Tone& tone : tones_) {
      RenderTone(tone, out, seed);
      seed = seed * 747796405u + 2891336453u;
    }
    // The filter lowers the peaks, so scaling has to come after it for the loudest sample to end
    // up at the asked peak.
    LowPass(out);
    Normalise(out, peak);
    return out;
  }

 private:
  void RenderTone(const Tone& tone, std::vector<float>& out, std::uint32_t noise) const {
    const double rate = rate_;
    const auto first = static_cast<std::size_t>(std::lround(tone.start * rate));
    const auto count = static_cast<std::size_t>(tone.length * rate);
    // A tone shorter than one sample must stop here, because the slide below divides by the count.
    if (count == 0 || first >= out.size()) return;
    double freq = Hz(tone.from);
    // The factor that, applied once per sample, covers the whole interval in count steps.
    // Multiplying rather than adding makes the glide even in pitch; for a plain note it is 1.
    const double slide = std::pow(Hz(tone.to) / freq, 1.0 / static_cast<double>(count));
    // After one second the level has fallen to exp(-decay). A decay of 30 over 0.045 seconds
    // leaves about 0.26.
    const double decayStep = std::exp(-tone.decay / rate);
    const double attack = std::max(1.0, tone.attack * rate);
    const double release = std::max(1.0, tone.release * rate);
    const double vibratoStep = tone.vibratoHz / rate;
    double phase = 0;
    double vibratoPhase = 0;
    double level = 1;
    double held = 0;
    // A tone that runs past the end of the buffer is cut there, without its release, so the
    // seconds given to Render must cover the last note.
    const std::size_t end = std::min(out.size(), first + count);
    for (std::size_t i = first; i < end; ++i) {
      const double n = static_cast<double>(i - first);
      double f = freq;
      if (tone.vibratoSemitones > 0) {
        // The bend is worked out afresh from the unbent frequency, so it does not build up. A
        // depth of 0.3 semitones swings the frequency by about 1.7 percent each way.
        f *= std::exp2(tone.vibratoSemitones / 12 * SineOfTurns(vibratoPhase));
        vibratoPhase += vibratoStep;
      }
      // At most half a cycle per sample, which keeps PolyBlep's two ranges apart and lets a single
      // subtraction bring the phase back below 1.
      const double dt = std::min(0.5, f / rate);
      double v = 0;
      switch (tone.wave) {
        case Wave::Square:
          v = phase < tone.duty ? 1.0 : -1.0;
          v += PolyBlep(phase, dt);
          {
            // The phase counted from the falling edge, so that it is 0 when the phase equals the
            // duty. The same smoothing then serves this edge, subtracted because the wave drops.
            double falling = phase + 1 - tone.duty;
            if (falling >= 1) falling -= 1;
            v -= PolyBlep(falling, dt);
          }
          break;
        case Wave::Saw:
          v = 2 * phase - 1 - PolyBlep(phase, dt);
          break;
        case Wave::Triangle:
          // Runs from 1 down to -1 at mid-cycle and back. It has no jump, so it needs no
          // smoothing.
          v = 4 * std::fabs(phase - 0.5) - 1;
          break;
        case Wave::Sine:
          v = SineOfTurns(phase);
          break;
        // Noise holds one random value for a whole cycle, so the pitch sets how often the value
        // changes. It is silent until the first cycle ends.
        case Wave::Noise:
          v = held;
          break;
      }
      phase += dt;
      if (phase >= 1) {
        phase -= 1;
        noise = noise * 1664525u + 1013904223u;
        // The top 24 bits, scaled to the range from -1 up to but not including 1.
        held = static_cast<double>(noise >> 8) / 8388608.0 - 1.0;
      }
      // The two fades are multiplied, so a note too short for both still rises and falls. At 44100
      // Hz the default attack takes about 88 samples and the default release 441.
      const double envelope =
          std::min(1.0, (n + 1) / attack) * std::min(1.0, (static_cast<double>(count) - n) / release) * level;
      out[i] += static_cast<float>(v * envelope * tone.gain);
      level *= decayStep;
      freq *= slide;
    }
  }

  void LowPass(std::vector<float>& out) const {
    // A one-pole filter with its corner near 7000 Hz. At 44100 Hz alpha is about 0.63, so each
    // output moves 63 percent of the way to the new input.
    const double alpha = 1 - std::exp(-2 * kPi * 7000.0 / rate_);
    double y = 0;
    for (float& s : out) {
      y += alpha * (s - y);
      s = static_cast<float>(y);
    }
  }

  static void Normalise(std::vector<float>& out, double peak) {
    float loudest = 0;
    for (float s : out) loudest = std::max(loudest, std::fabs(s));
    // A silent buffer stays as it is; scaling it would divide by zero.
    if (loudest <= 0) return;
    const auto scale = static_cast<float>(peak / loudest);
    for (float& s : out) s *= scale;
  }

  int rate_;
  std::vector<Tone> tones_;
};

// --- The effects ------------------------------------------------------------

std::vector<float> Blip(Score& s) {
  s.AddNote(0, 0.045, 84).With(1, 30);
  return s.Render(0.05, 0.7);
}

std::vector<float> Bonus(Score& s) {
  // Eight notes at steps of 0.045 seconds end their run at 0.36, just where the two held notes
  // come in.
  s.Arpeggio(0, 0.045, {72, 76, 79, 84, 88, 91, 96, 100}, Note(0, 0.06, 0).With(1, 10, 0.25));
  s.AddNote(0.36, 0.3, 96).With(0.8, 4, 0.25).Vibrato(7, 0.3);
  s.AddNote(0.36, 0.3, 103, Wave::Triangle).With(0.6, 4).Vibrato(7, 0.3);
  return s.Render(0.68, 0.8);
}

std::vector<float> Cancel(Score& s) {
  s.AddSlide(0, 0.12, 79, 67).With(1, 6);
  s.AddNote(0.13, 0.1, 64).With(0.9, 15);
  return s.Render(0.24, 0.7);
}

std::vector<float> GameOver(Score& s) {
  const double notes[] = {67, 63, 60};
  for (int i = 0; i < 3; ++i) {
    s.AddNote(i * 0.26, 0.24, notes[i]).With(0.6, 3);
    s.AddNote(i * 0.26, 0.24, notes[i] - 12, Wave::Triangle).With(0.8, 3);
  }
  s.AddSlide(0.78, 0.75, 55, 54).With(0.6, 2.5).Vibrato(5, 0.4);
  s.AddSlide(0.78, 0.75, 43, 42, Wave::Triangle).With(0.8, 2.5).Vibrato(5, 0.4);
  return s.Render(1.55, 0.8);
}

std::vector<float> Hold(Score& s) {
  s.AddNote(0, 0.012, 110, Wave::Noise).With(0.7, 0);
  s.AddNote(0.008, 0.09, 81).With(0.9, 25, 0.25);
  return s.Render(0.11, 0.7);
}

std::vector<float> Jackpot(Score& s) {
  const Tone arp = Note(0, 0.07, 0).With(0.8, 8, 0.25);
  double t = 0;
  // Each key shifts the same six-note run and its bass. Six steps of 0.06 make 0.36 seconds, so
  // the three runs end at 1.08, the trill at 1.56 and the last chord at 2.46, inside the 2.51
  // rendered.
  for (double key : {0.0, 5.0, 7.0}) {
    s.Arpeggio(t, 0.06, {72 + key, 76 + key, 79 + key, 84 + key, 88 + key, 91 + key}, arp);
    s.AddNote(t, 0.36, 48 + key, Wave::Triangle).With(1, 2);
    t += 0.36;
  }
  for (int i = 0; i < 8; ++i) s.AddNote(t + i * 0.06, 0.06, i % 2 == 0 ? 96 : 100).With(0.7, 6, 0.25);
  t += 0.48;
  for (double p : {84.0, 88.0, 91.0, 96.0}) s.AddNote(t, 0.9, p).With(0.5, 2).Vibrato(6, 0.25);
  s.AddNote(t, 0.9, 48, Wave::Triangle).With(1, 2);
  return s.Render(t + 0.95, 0.85);
}

std::vector<float> Nudges(Score& s) {
  s.AddSlide(0, 0.22, 60, 84).With(1, 3, 0.125);
  s.AddSlide(0.1, 0.15, 72, 96).With(0.6, 6, 0.125);
  return s.Render(0.27, 0.7);
}

std::vector<float> Reel(Score& s) {
  s.AddNote(0, 0.04, 92, Wave::Noise).With(0.5, 60);
  // An octave drop from 110 to 55 Hz that dies away quickly gives the thud, under a short noise
  // click.
  s.AddSlide(0, 0.14, 45, 33, Wave::Sine).With(1, 25);
  s.AddSlide(0, 0.05, 57, 45, Wave::Square).With(0.25, 50);
  return s.Render(0.15, 0.8);
}

std::vector<float> TrailHeld(Score& s) {
  s.AddNote(0, 0.07, 79).With(0.9, 12, 0.25);
  s.AddNote(0.08, 0.12, 84).With(0.9, 12, 0.25);
  return s.Render(0.21, 0.7);
}

std::vector<float> WinCash(Score& s) {
  s.AddNote(0, 0.07, 83).With(0.8, 4);
  s.AddNote(0.07, 0.38, 88).With(0.8, 7);
  s.AddNote(0.07, 0.38, 100, Wave::Sine).With(0.4, 9);
  return s.Render(0.46, 0.75);
}

std::vector<float> Pick(Score& s) {
  s.AddNote(0, 0.035, 91, Wave::Triangle).With(1, 40);
  s.AddNote(0, 0.015, 103).With(0.3, 0);
  return s.Render(0.04, 0.7);
}

std::vector<float> Vortane(Score& s) {
  s.AddSlide(0, 0.6, 48, 84, Wave::Saw).With(0.6, 0.5).Vibrato(9, 1);
  s.AddSlide(0.6, 0.65, 84, 60, Wave::Saw).With(0.6, 1.5).Vibrato(9, 1);
  const double sparkle[] = {96, 100, 103, 108, 103, 100};
  // Fourteen notes go round the six pitches more than twice. The last starts at 1.155 seconds and
  // ends at 1.205, before the slides do.
  for (int i = 0; i < 14; ++i) {
    s.AddNote(0.05 + i * 0.085, 0.05, sparkle[i % 6]).With(0.35, 20, 0.25);
  }
  return s.Render(1.3, 0.8);
}

std::vector<float> Exchange(Score& s) {
  s.AddSlide(0, 0.14, 64, 88).With(0.9, 2);
  s.AddSlide(0.14, 0.1, 88, 76).With(0.9, 10);
  return s.Render(0.25, 0.7);
}

std::vector<float> Lose(Score& s) {
  const double notes[] = {67, 66, 65};
  for (int i = 0; i < 3; ++i) s.AddNote(i * 0.22, 0.2, notes[i]).With(0.8, 2);
  s.AddSlide(0.66, 0.5, 64, 60).With(0.8, 2.5).Vibrato(6, 0.5);
  return s.Render(1.18, 0.75);
}

std::vector<float> Yes(Score& s) {
  s.Arpeggio(0, 0.06, {72, 76, 79}, Note(0, 0.07, 0).With(0.9, 8, 0.25));
  s.AddNote(0.18, 0.2, 84).With(0.9, 6, 0.25);
  s.AddNote(0.18, 0.2, 91, Wave::Triangle).With(0.5, 6);
  return s.Render(0.39, 0.75);
}

std::vector<float> AddToBank(Score& s) {
  s.AddNote(0, 0.028, 96).With(0.8, 50, 0.25);
  return s.Render(0.03, 0.55);
}

std::vector<float> Step(Score& s) {
  s.AddSlide(0, 0.08, 81, 83).With(0.9, 20, 0.25);
  return s.Render(0.09, 0.7);
}

// --- The music --------------------------------------------------------------

// The features' loop: an octave bass, a running arpeggio and a small tune over
// C, A minor, F and G, with a kick and an off-beat hat; four bars.
std::vector<float> FeatureMusic(Score& s) {
  constexpr double kBeat = 60.0 / 152;
  constexpr double kSixteenth = kBeat / 4;
  struct Chord {
    double root;
    bool minor;
  };
  constexpr std::array<Chord, 4> kChords = {{{48, false}, {45, true}, {41, false}, {43, false}}};
  // One row a bar and one entry a beat, in semitones above the chord's root raised two octaves.
  // The first is 48 + 24 + 7 = 79.
  constexpr std::array<std::array<double, 4>, 4> kTune = {
      {{7, 4, 0, 4}, {7, 3, 0, 12}, {4, 7, 12, 7}, {11, 7, 2, 7}}};
  for (int bar = 0; bar < 4; ++bar) {
    const Chord c = kChords[bar];
    const double third = c.minor ? 3 : 4;
    const double chord[4] = {0, third, 7, 12};
    const double barStart = bar * 16 * kSixteenth;
    for (int i = 0; i < 8; ++i) {
      const double pitch = c.root + (i % 2 == 0 ? 0 : 12);
      s.AddNote(barStart + i * 2 * kSixteenth, 1.6 * kSixteenth, pitch, Wave::Triangle).With(0.9, 3);
    }
    for (int i = 0; i < 16; ++i) {
      const double pitch = c.root + 24 + chord[i % 4];
      s.AddNote(barStart + i * kSixteenth, 0.7 * kSixteenth, pitch).With(0.22, 8, 0.25);
      if (i % 2 == 1) s.AddNote(barStart + i * kSixteenth, 0.03, 115, Wave::Noise).With(0.12, 60);
    }
    for (int beat = 0; beat < 4; ++beat) {
      const double at = barStart + beat * kBeat;
      if (beat % 2 == 0) s.AddSlide(at, 0.12, 40, 24, Wave::Sine).With(0.8, 20);
      s.AddNote(at, 0.8 * kBeat, c.root + 24 + kTune[bar][beat]).With(0.3, 2);
    }
  }
  // Exactly sixteen beats, about 6.32 seconds. The last notes end before the bar does, so the loop
  // returns to its start from near silence; a note that rang over would be cut off at the seam.
  return s.Render(4 * 16 * kSixteenth, 0.6);
}

// The nudge trail's loop: a tense pulsing bass that climbs a semitone a beat
// in its second bar, under a ticking high note; two bars.
std::vector<float> NudgeMusic(Score& s) {
  constexpr double kBeat = 60.0 / 140;
  constexpr double kSixteenth = kBeat / 4;
  for (int beat = 0; beat < 8; ++beat) {
    // The first bar stays on 40 and the second goes 40, 41, 42, 43, so the first rise is heard on
    // the sixth beat.
    const double root = beat < 4 ? 40 : 40 + (beat - 4);
    for (int i = 0; i < 4; ++i) {
      const double at = (beat * 4 + i) * kSixteenth;
      // The first of each four notes is louder to mark the beat, and the third jumps an octave.
      s.AddNote(at, 0.75 * kSixteenth, root + (i == 2 ? 12 : 0)).With(i == 0 ? 0.5 : 0.32, 10, 0.125);
    }
    s.AddNote(beat * kBeat, 0.04, 88, Wave::Triangle).With(0.35, 40);
    if (beat % 2 == 1) s.AddNote(beat * kBeat + 2 * kSixteenth, 0.05, 112, Wave::Noise).With(0.15, 50);
  }
  return s.Render(8 * kBeat, 0.55);
}

}  // namespace

// The sample rate must be above zero, as the tone and filter steps are divided by it. A value
// without a case here gives an empty vector.
std::vector<float> SynthesiseClip(Clip clip, int sampleRate) {
  Score s(sampleRate);
  switch (clip) {
    case Clip::Blip:
      return Blip(s);
    case Clip::Bonus:
      return Bonus(s);
    case Clip::Cancel:
      return Cancel(s);
    case Clip::GameOver:
      return GameOver(s);
    case Clip::Hold:
      return Hold(s);
    case Clip::Jackpot:
      return Jackpot(s);
    case Clip::Nudges:
      return Nudges(s);
    case Clip::Reel:
      return Reel(s);
    case Clip::TrailHeld:
      return TrailHeld(s);
    case Clip::WinCash:
      return WinCash(s);
    case Clip::Pick:
      return Pick(s);
    case Clip::Vortane:
      return Vortane(s);
    case Clip::Exchange:
      return Exchange(s);
    case Clip::Lose:
      return Lose(s);
    case Clip::Yes:
      return Yes(s);
    case Clip::AddToBank:
      return AddToBank(s);
    case Clip::Step:
      return Step(s);
  }
  return {};
}

std::vector<float> SynthesiseMusic(std::string_view name, int sampleRate) {
  Score s(sampleRate);
  if (name == "FeatureMusic") return FeatureMusic(s);
  if (name == "NudgeMusic") return NudgeMusic(s);
  return {};
}

}  // namespace ft
