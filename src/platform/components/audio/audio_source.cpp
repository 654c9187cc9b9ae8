/*
 * Tracks playback twice: flags and audio-clock times answer isPlaying() without asking the mixer,
 * while a mixer voice makes the sound. Play, Stop, Pause and UnPause change both, and LateUpdate,
 * OnEnable and OnDisable pass the current settings to the voice. The voice id is drawn on first
 * need, and while it is 0 the mixer calls are skipped. OnDestroy releases the voice.
 */
#include "platform/components/audio/audio_source.h"

#include "platform/engine/engine.h"
#include "platform/engine/registry.h"

namespace engine {

// The setters of isPlaying, playCount and oneShotCount do nothing, so writing these properties is
// silently ignored.
KICKSTAND_COMPONENT(AudioSource) {
    c.field("clip", &AudioSource::clip)
        .field("loop", &AudioSource::loop)
        .field("playOnAwake", &AudioSource::playOnAwake)
        .field("mute", &AudioSource::mute)
        .field("volume", &AudioSource::volume)
        .field("pitch", &AudioSource::pitch)
        .property<bool>("isPlaying", [](const AudioSource& s) { return s.isPlaying(); }, [](AudioSource&, bool) {})
        .property<int>("playCount", [](const AudioSource& s) { return s.playCount(); }, [](AudioSource&, int) {})
        .property<int>("oneShotCount", [](const AudioSource& s) { return s.oneShotCount(); }, [](AudioSource&, int) {})
        .op("Play", &AudioSource::Play)
        .op("Stop", &AudioSource::Stop)
        .op("Pause", &AudioSource::Pause);
}

void AudioSource::Awake() {
    if (playOnAwake && clip) Play();
}

void AudioSource::OnEnable() {
    audible_ = true;
    if (voice_.id) engine().audio().mixer().update(voice_.id, voiceParams());
}

void AudioSource::OnDisable() {
    audible_ = false;
    if (voice_.id) engine().audio().mixer().update(voice_.id, voiceParams());
}

void AudioSource::LateUpdate() {
    if (!voice_.id) return;
    AudioMixer& mixer = engine().audio().mixer();
    // Emptying voiceClip_ makes the stop after a clip change happen once; the new clip is not
    // heard until the next Play.
    if (voiceClip_ && voiceClip_ != clip) {
        mixer.stop(voice_.id);
        voiceClip_.reset();
    }
    mixer.update(voice_.id, voiceParams());
}

void AudioSource::OnDestroy() {
    if (voice_.id) engine().audio().mixer().release(voice_.id);
}

uint64_t AudioSource::voiceId() {
    if (!voice_.id) voice_.id = engine().audio().newSourceId();
    return voice_.id;
}

VoiceParams AudioSource::voiceParams() const { return {volume, pitch, loop, mute, audible_}; }

void AudioSource::record(const std::string& kind, const AudioClipRef& c) {
    engine().audio().record({gameObject().path(), c ? c->name : "", kind, engine().time().frameCount()});
}

// Restarts from zero even when paused. The call is counted and recorded without a clip too. A clip
// without samples still counts as playing for its length, but whatever the voice played before is
// stopped.
void AudioSource::Play() {
    playing_ = clip != nullptr;
    paused_ = false;
    startedAt_ = engine().audio().clock();
    playedBefore_ = 0;
    ++playCount_;
    record("play", clip);
    AudioMixer& mixer = engine().audio().mixer();
    if (clip && clip->samples)
        mixer.play(voiceId(), clip->samples, voiceParams());
    else if (voice_.id)
        mixer.stop(voice_.id);
    voiceClip_ = clip;
}

void AudioSource::Stop() {
    if (playing_) record("stop", clip);
    if (voice_.id) engine().audio().mixer().stop(voice_.id);
    voiceClip_.reset();
    playing_ = false;
    paused_ = false;
}

void AudioSource::Pause() {
    if (playing_ && !paused_) {
        paused_ = true;
        // Banks the time played so far. Started at clock 10 and paused at 13, it holds 3 s;
        // resumed at 20, isPlaying() sees 3 + 1 = 4 s at clock 21.
        playedBefore_ += engine().audio().clock() - startedAt_;
        record("pause", clip);
        if (voice_.id) engine().audio().mixer().setPaused(voice_.id, true);
    }
}

void AudioSource::UnPause() {
    if (playing_ && paused_) {
        paused_ = false;
        startedAt_ = engine().audio().clock();
        record("play", clip);
        if (voice_.id) engine().audio().mixer().setPaused(voice_.id, false);
    }
}

// A null clip is ignored before anything is counted. voiceId() may create the voice here, so a
// one-shot works on a source that has never called Play.
void AudioSource::PlayOneShot(const AudioClipRef& c, float volumeScale) {
    if (!c) return;
    ++oneShotCount_;
    lastOneShot_ = c->name;
    record("oneshot", c);
    if (c->samples) engine().audio().mixer().playOneShot(voiceId(), c->samples, volumeScale, voiceParams());
}

bool AudioSource::isPlaying() const {
    if (!playing_ || paused_ || !clip) return false;
    if (loop) return true;
    return playedBefore_ + (engine().audio().clock() - startedAt_) < clip->length;
}

}  // namespace engine
