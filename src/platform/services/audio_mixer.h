#pragma once
// The mixer: the voices the audio sources play (a clip each, with volume, pitch, loop and mute), the
// one-shots over them, and the listener's volume and pause, summed into the output samples.
//
// The game's main loop tells the mixer what the sources do; whoever produces sound (the audio
// device's thread, a test) pulls samples with render(). Every call takes the mixer's lock, so the two
// threads may call at any time. Changes of gain (a start, a stop, mute, the listener volume) are
// ramped over a few milliseconds so they do not click.
//
// Headless nobody pulls: skip() then moves the voices on with the game's real time, so one-shots end
// and a later render() continues where the sound would be.

#include <atomic>
#include <cstdint>
#include <mutex>
#include <vector>

#include "platform/services/audio_clip.h"

namespace engine {

/// What a source asks of its voices; the mixer clamps: volume to 0..1, pitch to 0..kMaxPitch (not
/// finite: 1).
struct VoiceParams {
    float volume = 1.0f;
    float pitch = 1.0f;
    bool loop = false;
    bool mute = false;
    bool audible = true;  ///< false while the source's object or component is switched off
};

class AudioMixer {
public:
    using SourceId = uint64_t;
    static constexpr float kMaxPitch = 3.0f;
    /// Voices at once; a new one beyond this replaces the oldest one-shot (or is dropped).
    static constexpr size_t kMaxVoices = 64;

    explicit AudioMixer(int outputRate = 48000);

    // ---- from the game's main loop ----
    /// Starts `source`'s clip from its beginning, replacing what the source played (one-shots stay).
    void play(SourceId source, const ClipSamplesRef& clip, const VoiceParams& params);
    /// Stops the source's clip (not its one-shots).
    void stop(SourceId source);
    void setPaused(SourceId source, bool paused);
    /// Plays `clip` once over whatever `source` plays, at the source's settings times `volumeScale`.
    void playOneShot(SourceId source, const ClipSamplesRef& clip, float volumeScale, const VoiceParams& params);
    /// New settings for the source's voices (its clip and its one-shots).
    void update(SourceId source, const VoiceParams& params);
    /// Ends every voice of `source` (it is gone).
    void release(SourceId source);
    /// Ends every voice.
    void clear();
    void setListener(float volume, bool paused);
    /// Moves every voice on by `seconds` without making sound (nobody pulls the output).
    void skip(double seconds);

    /// Whether an output pulls samples; while it does, the engine does not skip.
    void setPulled(bool pulled) { pulled_.store(pulled); }
    bool pulled() const { return pulled_.load(); }

    // ---- from any thread ----
    /// Sample rate of the output; voices keep their place. Values below 8000 read 8000.
    void setOutputRate(int rate);
    int outputRate() const;
    /// Mixes the next `frames` frames into `out` (frames × channels floats, interleaved, -1..1; every
    /// channel gets the same mono mix). Overwrites `out`.
    void render(float* out, int frames, int channels = 1);
    /// Voices sounding or fading out.
    size_t voiceCount() const;
    /// No voice, and the listener volume reached: a skip or a silent render has nothing to do.
    bool idle() const { return idle_.load(std::memory_order_acquire); }

private:
    struct Voice {
        SourceId source = 0;
        ClipSamplesRef clip;
        bool oneShot = false;
        bool paused = false;
        bool stopping = false;   // fading out, then gone
        float scale = 1.0f;      // a one-shot's volume scale
        VoiceParams params;
        double position = 0;     // in the clip's samples
        float gain = 0;          // ramped towards target()
        bool done = false;
    };
    float target(const Voice& v) const;
    double stepOf(const Voice& v) const;
    /// Advances `v` by `step` samples, ending or wrapping it at the clip's end.
    static void advance(Voice& v, double step);
    void add(Voice v);
    void sweep();
    /// Sets idle_ from the voices and the master ramp (under the lock).
    void noteIdle();

    mutable std::mutex mutex_;
    std::vector<Voice> voices_;
    std::vector<float> mix_;  // scratch for render()
    int rate_;
    float listenerVolume_ = 1.0f;
    bool listenerPaused_ = false;
    float master_ = 1.0f;  // ramped listener volume
    std::atomic<bool> pulled_{false};
    // Read without the lock by skip(), so a headless frame with nothing playing does not take it.
    std::atomic<bool> idle_{true};
};

}  // namespace engine
