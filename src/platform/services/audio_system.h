#pragma once
// The audio listener (global volume and pause) and the clip library.

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "platform/services/audio_clip.h"

namespace engine {

struct AudioEvent {
    std::string source;  // path of the source's object
    std::string clip;
    std::string kind;    // "play", "stop", "pause", "oneshot"
    int64_t frame;
};

class AudioSystem {
public:
    /// Master volume 0..1 (the listener volume).
    float listenerVolume() const { return volume_; }
    void setListenerVolume(float v) { volume_ = v < 0 ? 0 : (v > 1 ? 1 : v); }
    bool listenerPaused = false;

    /// The clip called `name`, made with a default length of 1 s when unknown.
    AudioClipRef clip(const std::string& name);
    /// Declares (or re-declares) a clip's length.
    AudioClipRef defineClip(const std::string& name, float lengthSeconds);

    /// Real seconds of playback so far: advances with every frame's unscaled time, except while the
    /// listener is paused. Sources measure how long they have played on this clock.
    double clock() const { return clock_; }
    /// Called by the engine once per frame.
    void advance(double realSeconds) {
        if (!listenerPaused && realSeconds > 0) clock_ += realSeconds;
    }

    /// Everything the sources did, in order.
    const std::vector<AudioEvent>& events() const { return events_; }
    void record(AudioEvent e) { events_.push_back(std::move(e)); }

private:
    float volume_ = 1.0f;
    double clock_ = 0;
    std::map<std::string, AudioClipRef> clips_;
    std::vector<AudioEvent> events_;
};

}  // namespace engine
