// Sections: building blocks (noise, oscillators, the canvas) · music · vehicle sounds · the rest ·
// choosing a recipe.

#include "platform/services/clip_synth.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <map>
#include <memory>

namespace engine {

namespace {

constexpr double kRate = ClipSynth::kRate;

// ---------------------------------------------------------------- building blocks

uint32_t hashName(const std::string& s) {
    // The same name gives the same hash on each run, so the noise, keys and pitches taken from it
    // repeat exactly.
    uint32_t h = 2166136261u;  // FNV-1a
    for (unsigned char c : s) {
        h ^= c;
        h *= 16777619u;
    }
    return h;
}

/// Deterministic white noise in -1..1.
class Noise {
public:
    // Zero is a fixed point of the xor-shift steps in next(): a state of 0 would stay 0 and give
    // -1 forever, so a zero seed is swapped for a constant.
    explicit Noise(uint32_t seed) : s_(seed ? seed : 0x9e3779b9u) {}
    float next() {
        s_ ^= s_ << 13;
        s_ ^= s_ >> 17;
        s_ ^= s_ << 5;
        // The top 24 bits fit a float exactly. They span 0 to 16777215, so the result runs from -1
        // to just under 1, and uniform() from 0 to just under 1.
        return static_cast<float>(s_ >> 8) * (2.0f / 16777216.0f) - 1.0f;
    }
    float uniform() { return 0.5f * (next() + 1.0f); }

private:
    uint32_t s_;
};

constexpr int kTableSize = 4096;

// The table has one entry more than its size: t[4096] closes the cycle, so sine() can read t[i +
// 1] for the last i. It is built on the first call, and the initialisation of a local static is
// thread-safe.
const std::array<float, kTableSize + 1>& sineTable() {
    static const std::array<float, kTableSize + 1> table = [] {
        std::array<float, kTableSize + 1> t{};
        for (int i = 0; i <= kTableSize; ++i) t[i] = static_cast<float>(std::sin(2.0 * M_PI * i / kTableSize));
        return t;
    }();
    return table;
}

/// sin(2π·phase), phase in cycles.
inline float sine(double phase) {
    const auto& t = sineTable();
    const double p = (phase - std::floor(phase)) * kTableSize;
    // A tiny negative phase such as -1e-20 becomes exactly 1 once the floor is taken off, so p is
    // 4096. The clamp keeps i at 4095 with f = 1, which lands on the last entry instead of reading
    // past it.
    const int i = std::min(kTableSize - 1, static_cast<int>(p));
    const float f = static_cast<float>(p - i);
    return t[i] + f * (t[i + 1] - t[i]);
}

/// A tone colour: amplitudes of the first harmonics (Harmonics), or a plain wave worked out directly
/// (cheap: music uses these for its many notes).
struct Timbre {
    enum class Wave { Harmonics, Triangle, Saw, Square };
    Wave wave = Wave::Harmonics;
    std::array<float, 6> harmonics{};
    int count = 1;
    float at(double phase) const {
        // The phase is wrapped to one cycle here, so callers may pass one that keeps growing. The
        // triangle starts at 1, reaches -1 at p = 0.5 and climbs back.
        const double p = phase - std::floor(phase);
        switch (wave) {
            case Wave::Triangle: return static_cast<float>(4.0 * std::fabs(p - 0.5) - 1.0);
            case Wave::Saw: return static_cast<float>(2.0 * p - 1.0);
            case Wave::Square: return p < 0.5 ? 1.0f : -1.0f;
            default: break;
        }
        float v = 0;
        for (int h = 0; h < count; ++h) v += harmonics[h] * sine(phase * (h + 1));
        return v;
    }
};

using Wave = Timbre::Wave;
const Timbre kSine{Wave::Harmonics, {1}, 1};
const Timbre kTriangle{Wave::Triangle, {}, 0};
const Timbre kSquare{Wave::Square, {}, 0};
const Timbre kSaw{Wave::Saw, {}, 0};
const Timbre kHorn{Wave::Harmonics, {1, 0.6f, 0.45f, 0.3f, 0.2f, 0.12f}, 6};

/// The samples being made. A circular canvas (loops) wraps what runs past its end onto its start.
struct Canvas {
    std::vector<float> s;
    bool circular = false;

    Canvas(int64_t frames, bool wrap) : s(static_cast<size_t>(std::max<int64_t>(0, frames)), 0.0f), circular(wrap) {}
    int64_t size() const { return static_cast<int64_t>(s.size()); }

    /// Calls f(i) for i in 0..count-1 and adds the value at start + i.
    template <class F>
    void write(int64_t start, int64_t count, F&& f) {
        const int64_t n = size();
        if (n == 0 || count <= 0) return;
        int64_t idx = start;
        if (circular) {
            idx %= n;
            if (idx < 0) idx += n;
            count = std::min(count, n);  // a sound longer than the loop would only pile onto itself
        }
        for (int64_t i = 0; i < count; ++i) {
            // f runs for each i in order, even at positions before the canvas begins, because
            // generators such as brakeSqueal() and radio() carry phase and filter state from one
            // call to the next.
            const float v = f(i);
            if (!circular && idx >= n) break;
            if (idx >= 0) s[static_cast<size_t>(idx)] += v;
            if (++idx == n && circular) idx = 0;
        }
    }

    /// Adds `sound` times `gain` from `start` on.
    void add(int64_t start, const std::vector<float>& sound, float gain = 1.0f) {
        const int64_t n = size();
        int64_t count = static_cast<int64_t>(sound.size());
        if (n == 0 || count == 0) return;
        if (circular) {
            start %= n;
            if (start < 0) start += n;
            count = std::min(count, n);
        } else if (start < 0 || start >= n) {
            return;
        }
        float* out = s.data();
        const float* in = sound.data();
        // first is what fits before the end; on a circular canvas the rest goes to the start,
        // otherwise it is cut. With n = 10, start = 8 and count = 5, samples 0 and 1 land on 8 and
        // 9, samples 2 to 4 on 0 to 2.
        const int64_t first = std::min(count, n - start);
        for (int64_t i = 0; i < first; ++i) out[start + i] += gain * in[i];
        if (circular)
            for (int64_t i = first; i < count; ++i) out[i - first] += gain * in[i];
    }

    void normalise(float peak) {
        float m = 0;
        for (float v : s) m = std::max(m, std::fabs(v));
        // A silent or empty canvas has no peak to scale by, and dividing by it would fill the
        // samples with NaN or huge values.
        if (m <= 1e-9f) return;
        const float k = peak / m;
        for (float& v : s) v *= k;
    }
};

int64_t framesOf(double seconds) { return std::max<int64_t>(0, std::llround(seconds * kRate)); }

/// An enveloped note: attack (s, linear), exponential decay (time constant s; 0 = none), release at
/// the end (s, linear).
struct Envelope {
    double attack = 0.005, decay = 0, release = 0.02;
};

std::vector<float> renderNote(double duration, double hz, const Timbre& timbre, float amp, Envelope env) {
    const int64_t len = framesOf(duration);
    if (len <= 0 || hz <= 0) return {};
    std::vector<float> out(static_cast<size_t>(len));
    const double dphase = hz / kRate;
    // Both ramps last at least one frame, so the divisions below are not by zero. The release is
    // also capped at the note's length, so a short note fades over all of it; the attack is not
    // capped, so a note shorter than its attack does not reach full level.
    const double attack = std::max(1.0, env.attack * kRate);
    const double release = std::max(1.0, std::min<double>(env.release * kRate, len));
    // The factor per frame that leaves 1/e, about 37 %, after env.decay seconds; multiplying by it
    // saves an exp() for each sample.
    const float k = env.decay > 0 ? static_cast<float>(std::exp(-1.0 / (env.decay * kRate))) : 1.0f;
    // Plain waves go through a gentle low-pass that takes the edge off their corners.
    const bool soften = timbre.wave == Wave::Saw || timbre.wave == Wave::Square;
    const float smooth = 1.0f - std::exp(-2.0f * static_cast<float>(M_PI) * std::min(4000.0f, 8.0f * static_cast<float>(hz)) /
                                         static_cast<float>(kRate));
    float e = amp, y = 0;
    float* o = out.data();
    for (int64_t i = 0; i < len; ++i) {
        double a = e;
        if (i < attack) a *= i / attack;
        if (len - i < release) a *= (len - i) / release;
        e *= k;
        float v = timbre.at(i * dphase);
        if (soften) v = (y += smooth * (v - y));
        o[i] = static_cast<float>(a * v);
    }
    return out;
}

void note(Canvas& c, double start, double duration, double hz, const Timbre& timbre, float amp, Envelope env) {
    c.add(framesOf(start), renderNote(duration, hz, timbre, amp, env));
}

/// Low-passed noise run twice round the loop, so its filter state at the seam matches.
void circularNoise(Canvas& c, Noise& rng, float cutoffHz, float amp) {
    const int64_t n = c.size();
    if (n == 0) return;
    // The noise is stored because both passes must filter the same values. Pass 0 only brings y to
    // the state it has at the end of the loop; pass 1 starts from there and adds to what the
    // canvas already holds.
    std::vector<float> raw(static_cast<size_t>(n));
    for (float& v : raw) v = rng.next();
    const float a = 1.0f - std::exp(-2.0f * static_cast<float>(M_PI) * cutoffHz / static_cast<float>(kRate));
    float y = 0;
    for (int pass = 0; pass < 2; ++pass)
        for (int64_t i = 0; i < n; ++i) {
            y += a * (raw[static_cast<size_t>(i)] - y);
            if (pass == 1) c.s[static_cast<size_t>(i)] += amp * y;
        }
}

double midiHz(double m) { return 440.0 * std::pow(2.0, (m - 69.0) / 12.0); }

// ---------------------------------------------------------------- drums (made once, played many times)

std::vector<float> kickSound() {
    std::vector<float> out(static_cast<size_t>(framesOf(0.3)));
    double phase = 0;
    for (size_t i = 0; i < out.size(); ++i) {
        const double t = i / kRate;
        // The pitch drops from 125 Hz towards 45 Hz. As the frequency changes with t, the phase is
        // summed frame by frame; multiplying the current frequency by t would bend the pitch
        // wrongly.
        phase += (45.0 + 80.0 * std::exp(-t / 0.03)) / kRate;
        out[i] = static_cast<float>(std::exp(-t / 0.12) * sine(phase));
    }
    return out;
}

std::vector<float> snareSound(Noise& rng) {
    std::vector<float> out(static_cast<size_t>(framesOf(0.2)));
    float prev = 0;
    for (size_t i = 0; i < out.size(); ++i) {
        const double t = i / kRate;
        const float n = rng.next();
        const float hp = n - 0.5f * prev;
        prev = n;
        out[i] = static_cast<float>(0.55 * hp * std::exp(-t / 0.06) + 0.5 * sine(190.0 * t) * std::exp(-t / 0.04));
    }
    return out;
}

std::vector<float> hatSound(Noise& rng) {
    std::vector<float> out(static_cast<size_t>(framesOf(0.05)));
    float prev = 0;
    for (size_t i = 0; i < out.size(); ++i) {
        const float n = rng.next();
        out[i] = static_cast<float>((n - prev) * std::exp(-(i / kRate) / 0.012));
        prev = n;
    }
    return out;
}

// ---------------------------------------------------------------- music

struct MusicStyle {
    double bpm;
    int root;  // MIDI note of the key
    bool minor;
    std::array<int, 4> progression;  // scale degrees of the chords, one per bar
    bool fourOnTheFloor;
    bool bassEighths;
    bool halfTime;
};

MusicStyle styleFor(const std::string& name, uint32_t h) {
    // These names must match in exact case, while contains() ignores case: "MenuMusic" is still
    // music but takes its style from the hash.
    if (name == "menuMusic") return {96, 60, false, {0, 5, 3, 4}, false, false, false};
    if (name == "gameplayTrack") return {128, 57, true, {0, 5, 2, 6}, true, true, false};
    if (name == "levelIntro") return {110, 62, true, {0, 3, 5, 4}, false, true, true};
    static const std::array<std::array<int, 4>, 4> progressions{{{0, 5, 3, 4}, {0, 3, 4, 0}, {0, 5, 2, 6}, {0, 3, 5, 4}}};
    // With h = 53: 90 + 3 = 93 bpm, root 55 + 5 = 60, minor because h is odd, (53 >> 4) % 4 = 3
    // for the last progression, bit 1 clear so no kick on every beat, bit 2 set so the bass plays
    // eighths.
    return {90.0 + h % 50, 55 + static_cast<int>(h % 12), (h & 1) != 0, progressions[(h >> 4) % 4], (h & 2) != 0,
            (h & 4) != 0, false};
}

int scaleNote(const MusicStyle& st, int degree) {
    static constexpr std::array<int, 7> kMajor{0, 2, 4, 5, 7, 9, 11};
    static constexpr std::array<int, 7> kMinor{0, 2, 3, 5, 7, 8, 10};
    const auto& scale = st.minor ? kMinor : kMajor;
    // Integer division truncates towards zero, so negative degrees are rounded down by hand to
    // keep the index in 0..6. Degree -1 gives octave -1 and index 6; degree 9 gives octave 1 and
    // index 2, which in major is 16 semitones above the root.
    const int octave = degree >= 0 ? degree / 7 : -((-degree + 6) / 7);
    return st.root + 12 * octave + scale[static_cast<size_t>(degree - 7 * octave)];
}

std::shared_ptr<ClipSamples> music(const std::string& name, double length, uint32_t h) {
    const MusicStyle st = styleFor(name, h);
    const double wantedBeat = 60.0 / st.bpm;
    // The pattern is halved until it fits the length, down to one bar, then its tempo is bent so
    // that a whole number of patterns fills the clip. At 96 bpm 32 beats last 20 s: for a 12 s
    // clip 16 beats (10 s) remain, played once and stretched to 12 s, which is 80 bpm.
    int beats = 32;  // eight bars: the progression twice
    while (beats > 4 && beats * wantedBeat > length) beats /= 2;
    const int64_t repeats = std::max<int64_t>(1, std::llround(length / (beats * wantedBeat)));
    const int64_t periodFrames = std::max<int64_t>(1, framesOf(length / static_cast<double>(repeats)));
    const double period = periodFrames / kRate;
    const double beat = period / beats;
    Canvas c(periodFrames, true);
    Noise rng(h ^ 0x5bd1e995u);
    Noise drums(h ^ 0x27d4eb2fu);
    // The snare draws from the drum noise before the hat does, so swapping the two would change
    // both sounds.
    const std::vector<float> kickHit = kickSound(), snareHit = snareSound(drums), hatHit = hatSound(drums);
    // A pattern repeats its notes: each part renders a pitch once and lays it down where it plays.
    std::map<int, std::vector<float>> pads, basses, leads;
    // render() is called just for a pitch the bank lacks, and the key is the pitch alone. So all
    // calls on one bank must use the same length, timbre and envelope, or a later note would get
    // the first one's sound. The returned reference stays valid as the bank grows, since std::map
    // does not move its elements.
    auto noteOf = [](std::map<int, std::vector<float>>& bank, int midi, auto render) -> const std::vector<float>& {
        auto it = bank.find(midi);
        if (it == bank.end()) it = bank.emplace(midi, render(midiHz(midi))).first;
        return it->second;
    };
    const int steps = st.bassEighths ? 8 : 4;
    const double step = 4 * beat / steps;
    const int bars = beats / 4;
    for (int bar = 0; bar < bars; ++bar) {
        const double t0 = bar * 4 * beat;
        const int chord = st.progression[static_cast<size_t>(bar % 4)];
        // Every second scale degree, counted from the chord's own, makes a triad. In A minor (root
        // 57) chord 5 uses degrees 5, 7 and 9, which are notes 65, 69 and 72.
        const std::array<int, 3> tones{scaleNote(st, chord), scaleNote(st, chord + 2), scaleNote(st, chord + 4)};
        // Pad: the chord held over the bar.
        for (int t : tones)
            c.add(framesOf(t0), noteOf(pads, t, [&](double hz) {
                      return renderNote(4 * beat + 0.05, hz, kTriangle, 0.07f, {0.08, 0, 1.2 * beat});
                  }));
        // Bass: the root two octaves down, the fifth on the bar's last step.
        for (int i = 0; i < steps; ++i) {
            const int n = (i == steps - 1 ? tones[2] : tones[0]) - 24;
            c.add(framesOf(t0 + i * step), noteOf(basses, n, [&](double hz) {
                      return renderNote(step * 0.9, hz, kSaw, 0.2f, {0.004, 0.25, 0.03});
                  }));
        }
        // Lead: eighth notes on the chord's tones and their neighbours, with rests; the second half of
        // the pattern gets its own line.
        for (int i = 0; i < 8; ++i) {
            // A rest uses one draw and a note two, all from the same generator, so adding or
            // removing a draw changes the rest of the melody.
            if (rng.uniform() < 0.3f) continue;
            const int pick = static_cast<int>(rng.uniform() * 5.0f) % 5;
            // Picks 0 to 2 are the chord's root, third and fifth (offsets 0, 2 and 4); picks 3 and
            // 4 are the degrees between them (offsets 1 and 3).
            const int degree = pick < 3 ? chord + 2 * pick : chord + (pick == 3 ? 1 : 3);
            c.add(framesOf(t0 + i * beat / 2), noteOf(leads, scaleNote(st, degree) + 12, [&](double hz) {
                      return renderNote(beat * 0.45, hz, kSquare, 0.05f, {0.005, 0.2, 0.03});
                  }));
        }
        // Drums.
        for (int b = 0; b < 4; ++b) {
            const int64_t tb = framesOf(t0 + b * beat);
            if (st.fourOnTheFloor || b % 2 == 0) c.add(tb, kickHit, 0.5f);
            if (st.halfTime ? b == 2 : b % 2 == 1) c.add(tb, snareHit, 0.25f);
            c.add(tb, hatHit, 0.06f);
            c.add(framesOf(t0 + (b + 0.5) * beat), hatHit, st.fourOnTheFloor ? 0.1f : 0.05f);
        }
    }
    c.normalise(0.55f);
    auto out = std::make_shared<ClipSamples>();
    // The data holds one period while frames counts all the repeats, so a long clip takes no more
    // memory than its pattern.
    out->data = std::move(c.s);
    out->periodic = true;
    out->frames = repeats * periodFrames;
    return out;
}

// ---------------------------------------------------------------- loops of a vehicle

/// Frames of one loop of a sound that repeats about every `wanted` seconds, a whole number of times
/// in a clip of `length`.
int64_t loopFrames(double length, double wanted) {
    // A 7 s clip with loops of about 2 s gets round(3.5) = 4 loops of 1.75 s. When the division
    // rounds to 0, the minimum of 1 makes a single loop of the whole clip.
    const double repeats = std::max(1.0, std::round(length / wanted));
    return std::max<int64_t>(1, framesOf(length / repeats));
}

std::shared_ptr<ClipSamples> periodicClip(Canvas& c, double length, float peak) {
    c.normalise(peak);
    auto out = std::make_shared<ClipSamples>();
    const int64_t n = c.size();
    // Rounding to whole loops puts the clip's end on a loop seam, even if that differs from length
    // by a few frames. n is read before the move below takes the samples away.
    out->frames = std::max<int64_t>(1, std::llround(length * kRate / static_cast<double>(n))) * n;
    out->data = std::move(c.s);
    out->periodic = true;
    return out;
}

/// The engine at idle: a firing pulse of harmonics over a low rumble. The mixer's pitch raises it
/// with the engine speed. Every component makes a whole number of cycles per loop.
std::shared_ptr<ClipSamples> engineTone(double length, uint32_t h) {
    Canvas c(loopFrames(length, 2.0), true);
    const int64_t n = c.size();
    const double seconds = n / kRate;
    // A 2 s loop gets 110 cycles, which is 55 Hz, and the half rate 55 cycles. The minimum of 2
    // keeps a very short loop from rounding to none.
    const double cycles = std::max(2.0, 2.0 * std::round(27.5 * seconds));  // even: the half rate fits too
    Noise rng(h);
    // This has to come first: the loop below reads the rumble from the canvas and overwrites it
    // with the finished mix.
    circularNoise(c, rng, 180.0f, 0.8f);
    for (int64_t i = 0; i < n; ++i) {
        const double p = cycles * static_cast<double>(i) / static_cast<double>(n);
        const float firing = 0.55f + 0.45f * std::pow(0.5f + 0.5f * sine(p / 2), 3.0f);
        const float tone = 0.5f * sine(p) + 0.35f * sine(2 * p) + 0.25f * sine(3 * p + 0.1) + 0.15f * sine(4 * p) +
                           0.08f * sine(6 * p) + 0.3f * sine(p / 2);
        const float wobble = 1.0f + 0.05f * sine(static_cast<double>(i) / n);
        c.s[static_cast<size_t>(i)] = firing * wobble * (tone + c.s[static_cast<size_t>(i)] * 0.35f);
    }
    return periodicClip(c, length, 0.45f);
}

/// Nitro: a hiss whose brightness sweeps once per loop, over a low roar.
std::shared_ptr<ClipSamples> nitroHiss(double length, uint32_t h) {
    Canvas c(loopFrames(length, 2.0), true);
    const int64_t n = c.size();
    Noise rng(h);
    std::vector<float> raw(static_cast<size_t>(n));
    for (float& v : raw) v = rng.next();
    // Both filters run on from pass 0 into pass 1, so their state matches at the seam, as in
    // circularNoise(). The cutoff moves between 1000 and 4000 Hz along one full sine per loop, so
    // it closes there too.
    float lo = 0, lo2 = 0;
    for (int pass = 0; pass < 2; ++pass)
        for (int64_t i = 0; i < n; ++i) {
            const double p = static_cast<double>(i) / n;
            const float cutoff = 2500.0f + 1500.0f * sine(p);
            const float a = 1.0f - std::exp(-2.0f * static_cast<float>(M_PI) * cutoff / static_cast<float>(kRate));
            const float x = raw[static_cast<size_t>(i)];
            lo += a * (x - lo);
            lo2 += 0.02f * (x - lo2);
            if (pass == 1) c.s[static_cast<size_t>(i)] = (lo - 0.6f * lo2) + 2.5f * lo2;
        }
    return periodicClip(c, length, 0.5f);
}

// ---------------------------------------------------------------- one-off sounds

std::shared_ptr<ClipSamples> oneOff(Canvas& c, double length, float peak) {
    c.normalise(peak);
    auto out = std::make_shared<ClipSamples>();
    out->data = std::move(c.s);
    // frames comes from the full length while the data may be shorter: a 10 s horn holds 3 s of
    // samples.
    out->frames = framesOf(length);
    return out;
}

/// A button click: a short, bright knock.
void click(Canvas& c, Noise& rng) {
    c.write(0, framesOf(0.03), [&](int64_t i) {
        const double t = i / kRate;
        return static_cast<float>(sine(1400.0 * t) * std::exp(-t / 0.006) + 0.3 * rng.next() * std::exp(-t / 0.002));
    });
}

/// The level's winning jingle: a rising arpeggio into a held major chord.
void jingle(Canvas& c, double length) {
    const std::array<int, 4> arp{72, 76, 79, 84};
    // A step is at most an eighth of the length, so the four steps take no more than half and the
    // held chord gets the rest. A 0.4 s clip has steps of 0.05 s, then a chord of 0.2 s.
    const double step = std::min(0.12, length / 8);
    for (size_t i = 0; i < arp.size(); ++i)
        note(c, i * step, step * 1.5, midiHz(arp[i]), kSquare, 0.25f, {0.004, 0.15, 0.02});
    const double held = arp.size() * step;
    const double rest = std::max(0.0, length - held);
    for (int n : {72, 76, 79, 84}) note(c, held, rest, midiHz(n), kTriangle, 0.18f, {0.01, rest / 3, rest / 2});
}

void horn(Canvas& c, double length) {
    // This cap equals the seconds make() reserves for a horn. On a shorter canvas the note's
    // release would be cut off and the sound would end abruptly, so change the two together; the
    // same goes for the capped sounds below.
    const double d = std::min(length, 3.0);
    note(c, 0, d, 415.0, kHorn, 0.5f, {0.015, 0, 0.06});
    note(c, 0, d, 523.0, kHorn, 0.4f, {0.015, 0, 0.06});
}

/// An indicator's tick: two damped knocks, as a relay clicks.
void tick(Canvas& c) {
    c.write(0, framesOf(0.02), [](int64_t i) {
        const double t = i / kRate;
        return static_cast<float>((sine(2400.0 * t) + 0.6 * sine(1150.0 * t)) * std::exp(-t / 0.003));
    });
}

// The tone fills at most half the clip, so when looped it alternates with silence: a 1 s clip
// beeps for 0.45 s and rests for 0.55 s.
void beep(Canvas& c, double length) { note(c, 0, std::min(0.45, length * 0.5), 1000.0, kTriangle, 0.6f, {0.005, 0, 0.01}); }

void brakeSqueal(Canvas& c, double length) {
    const double d = std::min(length, 3.0);
    double phase = 0;
    const int64_t len = framesOf(d);
    const double release = std::max(1.0, 0.3 * kRate);
    c.write(0, len, [&](int64_t i) {
        const double t = i / kRate;
        // The frequency sways by 45 Hz around 2600 Hz seven times a second, so the phase is summed
        // per call, which relies on write() calling in order without gaps.
        phase += (2600.0 + 45.0 * sine(7.0 * t)) / kRate;
        double a = std::min(1.0, t / 0.05);
        if (len - i < release) a *= (len - i) / release;
        return static_cast<float>(a * (sine(phase) + 0.3 * sine(2 * phase)));
    });
}

/// Wiper: one swish of band-passed noise for each sweep (two per second), with a soft stop.
void wiper(Canvas& c, double length, Noise& rng) {
    const double d = std::min(length, 4.0);
    const double sweep = 0.5;
    float lo = 0, lo2 = 0;
    c.write(0, framesOf(d), [&](int64_t i) {
        const double t = i / kRate;
        // The position within the current sweep, from 0 to 1. The squared sine below is zero at
        // both ends, so each swish swells and fades with its peak after 0.25 s; the thunk takes
        // the last 3 %, or 15 ms.
        const double inSweep = std::fmod(t, sweep) / sweep;
        const float x = rng.next();
        lo += 0.25f * (x - lo);
        lo2 += 0.03f * (x - lo2);
        const double swish = std::pow(std::sin(M_PI * inSweep), 2.0);
        const double thunk = inSweep > 0.97 ? sine(90.0 * t) * 0.5 : 0.0;
        return static_cast<float>(swish * (lo - lo2) + thunk);
    });
}

/// Radio chatter: a buzzing voice in syllables through a narrow band, over static, with a squelch at
/// both ends.
void radio(Canvas& c, double length, Noise& rng) {
    const double d = std::min(length, 8.0);
    const int64_t len = framesOf(d);
    double phase = 0;
    double syllableEnd = 0, pitch = 150, gap = 0;
    float lo = 0, lo2 = 0;
    c.write(0, len, [&](int64_t i) {
        const double t = i / kRate;
        // syllableEnd starts at 0, so the first frame already picks a syllable. It lasts 0.08 to
        // 0.22 s and is followed by a gap of 0.02 s or, about one time in four, a pause of 0.15 to
        // 0.35 s.
        if (t >= syllableEnd) {
            const double dur = 0.08 + 0.14 * rng.uniform();
            gap = rng.uniform() < 0.25f ? 0.15 + 0.2 * rng.uniform() : 0.02;
            syllableEnd = t + dur + gap;
            pitch = 120.0 + 80.0 * rng.uniform();
        }
        phase += pitch / kRate;
        // The voice fades out over its last 20 ms. With a syllable of 0.1 s and a gap of 0.02 s,
        // at 0.09 s left is 0.01 and voiced 0.5; during the gap left is not positive and the buzz
        // stops.
        const double left = syllableEnd - t - gap;  // time left of the voiced part
        const double voiced = left > 0 ? std::min(1.0, left / 0.02) : 0.0;
        const float buzz = static_cast<float>(voiced * kSaw.at(phase));
        lo += 0.35f * (buzz - lo);
        lo2 += 0.08f * (lo - lo2);
        const float band = lo - lo2;
        const bool squelch = t < 0.08 || t > d - 0.08;
        const float hiss = rng.next() * (squelch ? 0.5f : 0.06f);
        return 1.6f * band + hiss;
    });
}

void crash(Canvas& c, double length, Noise& rng) {
    const double d = std::min(length, 2.0);
    c.write(0, framesOf(d), [&](int64_t i) {
        const double t = i / kRate;
        // The three tones are not whole multiples of one another, so they ring like struck metal
        // rather than a note. They fade slowest of the parts and are down to about 0.03 % after 2
        // s.
        const double metal = (sine(340.0 * t) + 0.7 * sine(571.0 * t) + 0.5 * sine(823.0 * t)) * std::exp(-t / 0.25);
        const double thump = sine(60.0 * t) * std::exp(-t / 0.08);
        return static_cast<float>(rng.next() * std::exp(-t / 0.12) + 0.4 * metal + thump);
    });
}

/// Any other clip: a bell-like chime whose pitch comes from the name.
void chime(Canvas& c, double length, uint32_t h) {
    const double d = std::min(length, 2.0);
    // The notes run from 60 to 83, two octaves. With h % 24 = 9 the note is 69, so 440 Hz, and the
    // overtone lies at about 1214 Hz.
    const double hz = midiHz(60 + static_cast<int>(h % 24));
    note(c, 0, d, hz, kSine, 0.6f, {0.003, 0.35, 0.05});
    note(c, 0, d, hz * 2.76, kSine, 0.2f, {0.003, 0.12, 0.05});
}

bool contains(const std::string& s, const char* word) {
    // Only s is lowered, so word must be in lower case already. The unsigned char matters:
    // std::tolower is undefined for negative values other than EOF, which bytes above 127 become
    // where char is signed.
    std::string lower(s);
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char ch) { return std::tolower(ch); });
    return lower.find(word) != std::string::npos;
}

}  // namespace

// ---------------------------------------------------------------- choosing a recipe

ClipSynth::Kind ClipSynth::kindOf(const std::string& name) {
    struct Word {
        const char* word;
        Kind kind;
    };
    // Vehicle words first: "engineLoop" is an engine, not music.
    static constexpr std::array<Word, 20> kWords{{{"engine", Kind::Engine},  {"nitro", Kind::Nitro},
                                                  {"horn", Kind::Horn},      {"indicator", Kind::Tick},
                                                  {"tick", Kind::Tick},      {"reverse", Kind::Beep},
                                                  {"beep", Kind::Beep},      {"brake", Kind::Brake},
                                                  {"squeal", Kind::Brake},   {"wiper", Kind::Wiper},
                                                  {"radio", Kind::Radio},    {"crash", Kind::Crash},
                                                  {"click", Kind::Click},    {"jingle", Kind::Jingle},
                                                  {"win", Kind::Jingle},     {"music", Kind::Music},
                                                  {"track", Kind::Music},    {"intro", Kind::Music},
                                                  {"tune", Kind::Music},     {"song", Kind::Music}}};
    // The first word in the list that occurs anywhere in the name wins: "trackHorn" is a horn,
    // since horn stands before track. The array's size must match its entries, as a spare slot
    // would hold a null word.
    for (const Word& w : kWords)
        if (contains(name, w.word)) return w.kind;
    return Kind::Chime;
}

ClipSamplesRef ClipSynth::make(const std::string& name, float lengthSeconds) {
    // NaN, infinite, zero and negative lengths give an empty clip rather than a null pointer, so
    // the recipes below can count on a finite length above zero.
    if (!std::isfinite(lengthSeconds) || lengthSeconds <= 0) return std::make_shared<ClipSamples>();
    // Beyond a day a clip is a mistake in the scene; it plays as a day.
    const double length = std::min<double>(lengthSeconds, 86400.0);
    const uint32_t h = hashName(name);
    const Kind kind = kindOf(name);
    if (kind == Kind::Music) return music(name, length, h);
    if (kind == Kind::Engine) return engineTone(length, h);
    if (kind == Kind::Nitro) return nitroHiss(length, h);

    Noise rng(h);
    struct Made {
        double seconds;  // samples worth making; the clip is silent after them
        float peak;
    };
    auto made = [&]() -> Made {
        switch (kind) {
            case Kind::Click: return {0.05, 0.7f};
            case Kind::Tick: return {0.03, 0.5f};
            case Kind::Jingle: return {6.0, 0.6f};
            case Kind::Horn: return {3.0, 0.6f};
            case Kind::Beep: return {0.5, 0.5f};
            case Kind::Brake: return {3.0, 0.35f};
            case Kind::Wiper: return {4.0, 0.4f};
            case Kind::Radio: return {8.0, 0.45f};
            case Kind::Crash: return {2.0, 0.8f};
            default: return {2.0, 0.5f};
        }
    }();
    Canvas c(framesOf(std::min(length, made.seconds)), false);
    switch (kind) {
        case Kind::Click: click(c, rng); break;
        case Kind::Tick: tick(c); break;
        // jingle() has no cap of its own, so it gets the capped length; horn() and the others that
        // take a length limit it themselves.
        case Kind::Jingle: jingle(c, std::min(length, made.seconds)); break;
        case Kind::Horn: horn(c, length); break;
        case Kind::Beep: beep(c, length); break;
        case Kind::Brake: brakeSqueal(c, length); break;
        case Kind::Wiper: wiper(c, length, rng); break;
        case Kind::Radio: radio(c, length, rng); break;
        case Kind::Crash: crash(c, length, rng); break;
        default: chime(c, length, h); break;
    }
    return oneOff(c, length, made.peak);
}

}  // namespace engine
