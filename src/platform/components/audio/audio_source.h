#pragma once
// A sound source on a scene object.

#include <string>

#include "platform/services/audio_clip.h"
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
