#pragma once
// The audio listener (global volume and pause), the clip library and the mixer the sources play
// through. A clip gets its samples from the synthesiser when it is first named (a scene load), once
// per name and length.

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/services/audio_clip.h"
#include "platform/services/audio_mixer.h"

namespace engine {

struct AudioEvent {
    std::string source;  // path of the source's object
    std::string clip;
    std::string kind;    // "play", "stop", "pause", "oneshot"
    int64_t frame;
};

class AudioSystem {
public:
    AudioSystem();
    ~AudioSystem();
    AudioSystem(const AudioSystem&) = delete;
    AudioSystem& operator=(const AudioSystem&) = delete;

    /// Master volume 0..1 (the listener volume).
    float listenerVolume() const { return volume_; }
    void setListenerVolume(float v);
    bool listenerPaused = false;

    /// The clip called `name`, made with a default length of 1 s when unknown.
    AudioClipRef clip(const std::string& name);
    /// Declares (or re-declares) a clip's length; a new length makes new samples.
    AudioClipRef defineClip(const std::string& name, float lengthSeconds);

    /// Real seconds of playback so far: advances with every frame's unscaled time, except while the
    /// listener is paused. Sources measure how long they have played on this clock.
    double clock() const { return clock_; }
    /// Called by the engine once per frame: the listener's state reaches the mixer, and with no output
    /// pulling samples the mixer's voices move on by the frame's time.
    /// Inline: every frame calls it, and with nothing playing it only compares and adds.
    void advance(double realSeconds) {
        // listenerPaused is a plain field: a change of it reaches the mixer here, once.
        if (volume_ != sentVolume_ || listenerPaused != sentPaused_) sendListener();
        if (!mixer_->idle() && !mixer_->pulled()) mixer_->skip(listenerPaused ? 0.0 : realSeconds);
        if (!listenerPaused && realSeconds > 0) clock_ += realSeconds;
    }

    /// What the sources play. The output device holds it through mixerHandle(), so the mixer outlives
    /// this system while the device's thread still reads it.
    AudioMixer& mixer() { return *mixer_; }
    std::shared_ptr<AudioMixer> mixerHandle() const { return mixer_; }
    /// A fresh id for a source's voices in the mixer (never 0).
    AudioMixer::SourceId newSourceId() { return ++lastSourceId_; }

    /// Everything the sources did, in order.
    const std::vector<AudioEvent>& events() const { return events_; }
    void record(AudioEvent e) { events_.push_back(std::move(e)); }

private:
    void sendListener();

    float volume_ = 1.0f;
    float sentVolume_ = 1.0f;  // the listener state the mixer was last told (the mixer starts at these)
    bool sentPaused_ = false;
    double clock_ = 0;
    std::map<std::string, AudioClipRef> clips_;
    std::vector<AudioEvent> events_;
    std::shared_ptr<AudioMixer> mixer_;
    AudioMixer::SourceId lastSourceId_ = 0;
};

}  // namespace engine
