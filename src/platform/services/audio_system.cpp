/*
 * Keeps the listener volume within 0..1 and hands it, with the pause flag, to the shared mixer,
 * and builds clips on demand in a map keyed by name. Sending also records the values sent, so
 * advance() sends again after a change and not on each frame.
 */
#include "platform/services/audio_system.h"

#include <memory>

#include "platform/services/clip_synth.h"

namespace engine {

AudioSystem::AudioSystem() : mixer_(std::make_shared<AudioMixer>()) {}

// An output may still hold the mixer: what this engine's sources played stops with it.
AudioSystem::~AudioSystem() { mixer_->clear(); }

void AudioSystem::setListenerVolume(float v) {
    volume_ = v < 0 ? 0 : (v > 1 ? 1 : v);
    if (!(volume_ >= 0)) volume_ = 0;  // NaN
    sendListener();
}

void AudioSystem::sendListener() {
    mixer_->setListener(volume_, listenerPaused);
    sentVolume_ = volume_;
    sentPaused_ = listenerPaused;
}

AudioClipRef AudioSystem::clip(const std::string& name) {
    auto& c = clips_[name];
    if (!c) {
        c = std::make_shared<AudioClip>(name, 1.0f);
        c->samples = ClipSynth::make(name, c->length);
    }
    return c;
}

AudioClipRef AudioSystem::defineClip(const std::string& name, float lengthSeconds) {
    auto& c = clips_[name];
    if (!c) {
        c = std::make_shared<AudioClip>(name, lengthSeconds);
    } else if (c->length != lengthSeconds || !c->samples) {
        // The clip object stays the same, so whoever already holds the returned reference sees the
        // new length and samples.
        c->length = lengthSeconds;
    } else {
        return c;  // made before with this length
    }
    c->samples = ClipSynth::make(name, lengthSeconds);
    return c;
}

}  // namespace engine
