#pragma once
// A sound source on a scene object. What it plays is heard through the mixer: its clip (restarted by
// Play, looping when `loop` is set) and its one-shots over it, at its volume and pitch unless muted.
// Changing `clip` while it plays stops the sound. A switched-off object or component is silent.

#include <cstdint>
#include <string>

#include "platform/services/audio_clip.h"
#include "platform/services/audio_mixer.h"
#include "platform/engine/component.h"

namespace engine {

class AudioSource : public Component {
public:
    AudioClipRef clip;
    bool loop = false;
    bool playOnAwake = false;
    bool mute = false;
    float volume = 1.0f;
    float pitch = 1.0f;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    /// Hands the settings (volume, pitch, loop, mute) to the mixer once per frame.
    void LateUpdate() override;
    void OnDestroy() override;
    void Play();
    void Stop();
    void Pause();
    void UnPause();
    /// Plays `c` once over whatever is playing; does not change `clip` or isPlaying().
    void PlayOneShot(const AudioClipRef& c, float volumeScale = 1.0f);
    /// Playing and not yet at the end of a non-looping clip (real time; the listener pause holds it).
    bool isPlaying() const;
    int playCount() const { return playCount_; }
    int oneShotCount() const { return oneShotCount_; }
    const std::string& lastOneShot() const { return lastOneShot_; }

private:
    /// The source's voices in the mixer; a copied source gets its own (an id is never copied).
    struct VoiceKey {
        uint64_t id = 0;
        VoiceKey() = default;
        VoiceKey(const VoiceKey&) {}
        VoiceKey& operator=(const VoiceKey&) { return *this; }
    };
    uint64_t voiceId();
    VoiceParams voiceParams() const;
    VoiceKey voice_;
    AudioClipRef voiceClip_;  // what the mixer plays for this source's clip; empty when stopped
    bool audible_ = false;    // between OnEnable and OnDisable

    void record(const std::string& kind, const AudioClipRef& c);
    bool playing_ = false;
    bool paused_ = false;
    double startedAt_ = 0;     // audio clock when playback last started or resumed
    double playedBefore_ = 0;  // seconds played before the last pause
    int playCount_ = 0;
    int oneShotCount_ = 0;
    std::string lastOneShot_;
};

}  // namespace engine
