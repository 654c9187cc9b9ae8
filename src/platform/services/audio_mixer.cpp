/*
 * Mixes playing clips into one mono signal and copies it to each output channel. Callers add
 * voices or change them under one mutex, and render() takes the same mutex while it reads,
 * resamples and sums them. Stopping only marks a voice: its gain then slides to zero in render(),
 * which removes it. skip() moves the same voices on by time without making sound, and the idle
 * flag lets it return without locking when there is nothing to move.
 */
#include "platform/services/audio_mixer.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

// Time for a gain to cross from 0 to 1, so starts, stops and pauses do not click; at 48000 Hz it
// is 144 frames.
constexpr double kRampSeconds = 0.003;

float clamp01(float v) { return v > 0 ? (v < 1 ? v : 1.0f) : 0.0f; }  // NaN reads 0

/// Above 0.8 the sum bends smoothly towards 1 instead of clipping hard.
float limit(float x) {
    // The curve meets the straight part at 0.8, and an input of 1.0 gives about 0.95. The negated
    // test sends NaN to the branch that returns 0.
    const float a = std::fabs(x);
    if (!(a > 0.8f)) return std::isfinite(x) ? x : 0.0f;
    return std::copysign(0.8f + 0.2f * std::tanh((a - 0.8f) / 0.2f), x);
}

// Stops exactly on the goal without overshooting, which the equality test in noteIdle() relies on.
float moveTowards(float value, float goal, float by) {
    if (value < goal) return std::min(goal, value + by);
    if (value > goal) return std::max(goal, value - by);
    return value;
}

}  // namespace

// The floor on the rate keeps the divisions by it valid. Reserving every voice slot and a mix
// buffer up front spares render() an allocation for blocks of up to 4096 frames.
AudioMixer::AudioMixer(int outputRate) : rate_(std::max(8000, outputRate)) {
    voices_.reserve(kMaxVoices);
    mix_.resize(4096);
}

void AudioMixer::setOutputRate(int rate) {
    std::lock_guard lock(mutex_);
    rate_ = std::max(8000, rate);
}

int AudioMixer::outputRate() const {
    std::lock_guard lock(mutex_);
    return rate_;
}

size_t AudioMixer::voiceCount() const {
    std::lock_guard lock(mutex_);
    return voices_.size();
}

// A paused or muted voice also aims for 0 but stays in the list; only a stopping one is dropped on
// reaching it.
float AudioMixer::target(const Voice& v) const {
    if (v.stopping || v.paused || v.params.mute || !v.params.audible) return 0.0f;
    return clamp01(v.params.volume) * clamp01(v.scale);
}

// Clip frames per output frame: a 22050 Hz clip at pitch 1 on a 44100 Hz output steps by 0.5.
// Pitch 0 holds the voice in place.
double AudioMixer::stepOf(const Voice& v) const {
    float pitch = v.params.pitch;
    if (!std::isfinite(pitch)) pitch = 1.0f;
    pitch = std::clamp(pitch, 0.0f, kMaxPitch);
    return pitch * static_cast<double>(v.clip->rate) / rate_;
}

void AudioMixer::advance(Voice& v, double step) {
    const double end = static_cast<double>(v.clip->frames);
    v.position += step;
    if (v.position < end) return;
    // The remainder is kept so a loop stays in time: with 100 frames, 99.5 plus a step of 2
    // becomes 1.5. One-shots end even when their parameters ask for a loop.
    if (!v.oneShot && v.params.loop)
        v.position = std::fmod(v.position, end);
    else
        v.done = true;
}

void AudioMixer::sweep() {
    voices_.erase(std::remove_if(voices_.begin(), voices_.end(), [](const Voice& v) { return v.done; }), voices_.end());
}

// Call with the mutex held. An empty list is not enough, since the master volume may still be
// sliding.
void AudioMixer::noteIdle() {
    const float goal = listenerPaused_ ? 0.0f : listenerVolume_;
    idle_.store(voices_.empty() && master_ == goal, std::memory_order_release);
}

void AudioMixer::add(Voice v) {
    // Rejecting clips without frames also keeps advance() from taking a remainder by zero.
    if (!v.clip || v.clip->frames <= 0 || v.clip->data.empty()) return;
    sweep();
    if (voices_.size() >= kMaxVoices) {
        // New voices go to the back, so the first match is the oldest. When all slots hold
        // sustained voices, the new sound is dropped.
        auto oldest = std::find_if(voices_.begin(), voices_.end(), [](const Voice& o) { return o.oneShot || o.stopping; });
        if (oldest == voices_.end()) return;
        voices_.erase(oldest);
    }
    voices_.push_back(std::move(v));
    idle_.store(false, std::memory_order_release);
}

void AudioMixer::play(SourceId source, const ClipSamplesRef& clip, const VoiceParams& params) {
    std::lock_guard lock(mutex_);
    // The source's previous voice fades out under the new one instead of being cut; its one-shots
    // play on.
    for (Voice& v : voices_)
        if (v.source == source && !v.oneShot) v.stopping = true;
    Voice v;
    v.source = source;
    v.clip = clip;
    v.params = params;
    add(std::move(v));
}

void AudioMixer::stop(SourceId source) {
    std::lock_guard lock(mutex_);
    for (Voice& v : voices_)
        if (v.source == source && !v.oneShot) v.stopping = true;
}

void AudioMixer::setPaused(SourceId source, bool paused) {
    std::lock_guard lock(mutex_);
    for (Voice& v : voices_)
        if (v.source == source && !v.oneShot) v.paused = paused;
}

void AudioMixer::playOneShot(SourceId source, const ClipSamplesRef& clip, float volumeScale, const VoiceParams& params) {
    std::lock_guard lock(mutex_);
    Voice v;
    v.source = source;
    v.clip = clip;
    v.oneShot = true;
    v.scale = volumeScale;
    v.params = params;
    add(std::move(v));
}

void AudioMixer::update(SourceId source, const VoiceParams& params) {
    std::lock_guard lock(mutex_);
    // Unlike stop() and setPaused(), this reaches one-shots too.
    for (Voice& v : voices_)
        if (v.source == source) v.params = params;
}

void AudioMixer::release(SourceId source) {
    std::lock_guard lock(mutex_);
    for (Voice& v : voices_)
        if (v.source == source) v.stopping = true;
}

void AudioMixer::clear() {
    std::lock_guard lock(mutex_);
    voices_.clear();
    noteIdle();
}

void AudioMixer::setListener(float volume, bool paused) {
    std::lock_guard lock(mutex_);
    listenerVolume_ = clamp01(volume);
    listenerPaused_ = paused;
    noteIdle();
}

void AudioMixer::skip(double seconds) {
    if (idle()) return;  // nothing plays and the master volume stands where it would be set
    std::lock_guard lock(mutex_);
    // No sound is made here, so gains jump straight to their goals and stopping voices end at
    // once.
    master_ = listenerPaused_ ? 0.0f : listenerVolume_;
    for (Voice& v : voices_) {
        if (v.stopping) {
            v.done = true;
            continue;
        }
        v.gain = target(v);
        if (listenerPaused_ || v.paused || !(seconds > 0)) continue;
        // Seconds become output frames, then clip frames: half a second of a 22050 Hz clip at
        // pitch 1 is 11025 frames, whatever the output rate.
        advance(v, stepOf(v) * seconds * rate_);
    }
    sweep();
    noteIdle();
}

void AudioMixer::render(float* out, int frames, int channels) {
    if (!out || frames <= 0 || channels <= 0) return;
    std::lock_guard lock(mutex_);
    if (mix_.size() < static_cast<size_t>(frames)) mix_.resize(static_cast<size_t>(frames));
    std::fill(mix_.begin(), mix_.begin() + frames, 0.0f);
    const float ramp = static_cast<float>(1.0 / (kRampSeconds * rate_));
    const double rampFrames = kRampSeconds * rate_;
    for (Voice& v : voices_) {
        if (v.done) continue;
        const ClipSamples& clip = *v.clip;
        const float goal = target(v);
        const double step = stepOf(v);
        const bool loop = !v.oneShot && v.params.loop;
        const bool moving = !v.paused && !listenerPaused_;
        const double end = static_cast<double>(clip.frames);
        for (int i = 0; i < frames; ++i) {
            v.gain = moveTowards(v.gain, goal, ramp);
            if (v.stopping && v.gain <= 0) {
                v.done = true;
                break;
            }
            // Linear interpolation between neighbouring samples: position 10.25 takes three
            // quarters of sample 10 and one quarter of sample 11. Past the last frame, a loop
            // blends into frame 0 and other voices into silence.
            const auto at = static_cast<int64_t>(v.position);
            const float frac = static_cast<float>(v.position - static_cast<double>(at));
            int64_t next = at + 1;
            if (next >= clip.frames) next = loop ? 0 : clip.frames;
            const float a = clip.at(at);
            const float b = next < clip.frames ? clip.at(next) : 0.0f;
            float gain = v.gain;
            if (!loop && step > 0) {
                // A clip that stops mid-sound (music played once) fades over its last moments.
                const double left = (end - v.position) / step;
                // The time left is counted in output frames, so the fade lasts equally long at any
                // pitch; with 36 of 144 frames left the gain is a quarter.
                if (left < rampFrames) gain *= static_cast<float>(std::max(0.0, left / rampFrames));
            }
            mix_[static_cast<size_t>(i)] += gain * (a + frac * (b - a));
            // A paused voice holds its position while its gain fades, so it resumes from the same
            // place.
            if (moving) {
                advance(v, step);
                if (v.done) break;
            }
        }
    }
    sweep();
    const float masterGoal = listenerPaused_ ? 0.0f : listenerVolume_;
    for (int i = 0; i < frames; ++i) {
        master_ = moveTowards(master_, masterGoal, ramp);
        // Limiting comes after the master volume, so a loud sum that the listener turns down is
        // not bent needlessly.
        const float s = limit(mix_[static_cast<size_t>(i)] * master_);
        for (int ch = 0; ch < channels; ++ch) out[static_cast<size_t>(i) * channels + ch] = s;
    }
    noteIdle();
}

}  // namespace engine
