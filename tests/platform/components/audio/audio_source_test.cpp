// Audio sources: how long a clip counts as playing (real time), pausing, one-shots, play on awake,
// and the listener.

#include "platform/components/audio/audio_source.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "support/engine_fixture.h"

namespace {

using testsupport::EngineTest;

// Checks sources in two ways: by their reported state as frames pass, and by the samples the
// engine's mixer renders. The first fixture builds a source with a clip of known length and counts
// frames until it falls silent; the mixing fixture builds on it and measures the loudest sample.
// Lengths are mostly multiples of this step, and 0.25 is exact in binary, so a 0.5 s clip ends on
// frame 2 without rounding trouble.
constexpr float kDt = 0.25f;

class AudioSourceTest : public EngineTest {
protected:
    engine::AudioSource& source(float clipLength, bool loop = false) {
        engine::AudioSource* s = eng.createObject("Speaker")->addComponent<engine::AudioSource>();
        // The clip is registered under one fixed name, and defining a name again changes the
        // existing clip. A second call with another length in the same test would therefore alter
        // the first source's clip too.
        s->clip = eng.audio().defineClip("tune", clipLength);
        s->loop = loop;
        return *s;
    }
    /// Frames of kDt until the source stops playing (at most 40), or -1.
    int framesUntilSilent(engine::AudioSource& s) {
        // Counts from 1 so that the result is the number of frames run: a 1 s clip started just
        // before gives 4. The state is tested after each frame, never before the first.
        for (int i = 1; i <= 40; ++i) {
            frames(1, kDt);
            if (!s.isPlaying()) return i;
        }
        return -1;
    }
};

struct PlayCase {
    const char* name;
    float length;
    bool loop;
    float timeScale;
    int silentAfter;  // frames of 0.25 s; -1 = still playing after 40
};

class PlayLengthTest : public AudioSourceTest, public ::testing::WithParamInterface<PlayCase> {};

// A clip ends in the first frame that reaches its length: 0.5 s takes 2 frames, while 0.6 s is
// unfinished at 0.5 and ends on frame 3 at 0.75. The row with a time scale of 0 still ends after
// 2, since playback does not follow scaled time.
TEST_P(PlayLengthTest, PlaysForTheClipLengthOfRealTime) {
    const PlayCase& c = GetParam();
    engine::AudioSource& s = source(c.length, c.loop);
    eng.time().timeScale = c.timeScale;
    EXPECT_FALSE(s.isPlaying());
    s.Play();
    EXPECT_TRUE(s.isPlaying());
    EXPECT_EQ(framesUntilSilent(s), c.silentAfter);
}

INSTANTIATE_TEST_SUITE_P(Clips, PlayLengthTest,
                         ::testing::Values(PlayCase{"short", 0.5f, false, 1, 2}, PlayCase{"between_frames", 0.6f, false, 1, 3},
                                           PlayCase{"while_time_is_frozen", 0.5f, false, 0, 2},
                                           PlayCase{"looping", 0.5f, true, 1, -1}),
                         testsupport::CaseName());

TEST_F(AudioSourceTest, PlayWithoutAClipPlaysNothing) {
    engine::AudioSource* s = eng.createObject("S")->addComponent<engine::AudioSource>();
    s->Play();
    EXPECT_FALSE(s->isPlaying());
}

TEST_F(AudioSourceTest, PausedTimeDoesNotCountTowardsTheClip) {
    engine::AudioSource& s = source(1.0f);
    s.Play();
    frames(2, kDt);  // 0.5 s played
    s.Pause();
    EXPECT_FALSE(s.isPlaying());
    // Eight frames are 2 s, longer than the whole clip, so the source would have ended during the
    // pause if this time counted.
    frames(8, kDt);
    s.UnPause();
    EXPECT_TRUE(s.isPlaying());
    EXPECT_EQ(framesUntilSilent(s), 2);  // the remaining 0.5 s
}

// Same sums as the pause test, but the hold comes from the listener, which affects the source
// without any call on it.
TEST_F(AudioSourceTest, TheListenerPauseHoldsPlayback) {
    engine::AudioSource& s = source(1.0f);
    s.Play();
    frames(2, kDt);
    eng.audio().listenerPaused = true;
    frames(8, kDt);
    eng.audio().listenerPaused = false;
    EXPECT_TRUE(s.isPlaying());
    EXPECT_EQ(framesUntilSilent(s), 2);
}

TEST_F(AudioSourceTest, StopEndsPlaybackAndPlayRestartsIt) {
    engine::AudioSource& s = source(1.0f);
    s.Play();
    frames(3, kDt);
    s.Stop();
    EXPECT_FALSE(s.isPlaying());
    s.UnPause();  // nothing to resume
    EXPECT_FALSE(s.isPlaying());
    s.Play();
    // Four frames are the full second, so Play() starts from the beginning; carrying on from the
    // 0.75 s already played would have given 1.
    EXPECT_EQ(framesUntilSilent(s), 4);
    EXPECT_EQ(s.playCount(), 2);
}

TEST_F(AudioSourceTest, AOneShotIsRecordedAndLeavesTheMainClipAlone) {
    engine::AudioSource& s = source(1.0f);
    engine::AudioClipRef click = eng.audio().defineClip("click", 0.1f);
    s.PlayOneShot(click);
    s.PlayOneShot(nullptr);
    EXPECT_FALSE(s.isPlaying());
    EXPECT_EQ(s.oneShotCount(), 1);
    EXPECT_EQ(s.lastOneShot(), "click");
    s.Play();
    s.PlayOneShot(click);
    EXPECT_TRUE(s.isPlaying());
    EXPECT_EQ(s.clip->name, "tune");
    // Three events for four calls: one-shot, play, one-shot. The null one-shot is ignored entirely
    // and adds neither to the count nor to the log.
    ASSERT_EQ(eng.audio().events().size(), 3u);
    const engine::AudioEvent& e = eng.audio().events()[0];
    EXPECT_EQ(e.kind, "oneshot");
    EXPECT_EQ(e.clip, "click");
    EXPECT_EQ(e.source, "Speaker");
    EXPECT_EQ(eng.audio().events()[1].kind, "play");
}

// Playing on awake is off unless the scene asks for it, as "Quiet" shows. "Later" asks for it but
// starts inactive, so its clip begins when the object is first activated, at once and without a
// frame.
TEST_F(AudioSourceTest, PlayOnAwakeFromASceneFile) {
    load(R"({"clips": {"music": {"length": 30}},
             "objects": [{"name": "Music", "components": [{"class": "AudioSource", "clip": "music", "playOnAwake": true, "loop": false}]},
                         {"name": "Quiet", "components": [{"class": "AudioSource", "clip": "music"}]},
                         {"name": "Later", "active": false, "components": [{"class": "AudioSource", "clip": "music", "playOnAwake": true}]}]})");
    EXPECT_TRUE(obj("Music").getComponent<engine::AudioSource>()->isPlaying());
    EXPECT_FALSE(obj("Quiet").getComponent<engine::AudioSource>()->isPlaying());
    EXPECT_FALSE(obj("Later").getComponent<engine::AudioSource>()->isPlaying());
    EXPECT_FLOAT_EQ(obj("Music").getComponent<engine::AudioSource>()->clip->length, 30.0f);
    obj("Later").setActive(true);
    EXPECT_TRUE(obj("Later").getComponent<engine::AudioSource>()->isPlaying());
}

TEST_F(AudioSourceTest, ListenerVolumeIsClamped) {
    const std::vector<std::pair<float, float>> cases{{0.5f, 0.5f}, {-1, 0}, {3, 1}, {0, 0}, {1, 1}};
    for (auto& [in, out] : cases) {
        eng.audio().setListenerVolume(in);
        EXPECT_FLOAT_EQ(eng.audio().listenerVolume(), out) << in;
    }
}

TEST_F(AudioSourceTest, AnUnknownClipNameGetsADefaultLengthAndKeepsItsIdentity) {
    engine::AudioClipRef a = eng.audio().clip("new");
    EXPECT_FLOAT_EQ(a->length, 1.0f);
    EXPECT_EQ(eng.audio().clip("new"), a);
    // Redefining changes the clip in place, so the reference taken earlier sees 3 s in place of
    // the default 1 s.
    eng.audio().defineClip("new", 3.0f);
    EXPECT_FLOAT_EQ(a->length, 3.0f);
}

// ---- what the mixer hears

class AudioSourceMixTest : public AudioSourceTest {
protected:
    /// Loudest sample of the next 50 ms of the engine's mix, as it stands.
    float heard() {
        engine::AudioMixer& m = eng.audio().mixer();
        m.skip(0);
        // A twentieth of the output rate is 50 ms of samples, for example 2400 at 48000 per
        // second.
        std::vector<float> out(static_cast<size_t>(m.outputRate() / 20));
        m.render(out.data(), static_cast<int>(out.size()), 1);
        float peak = 0;
        // Takes absolute values so that negative swings count too. A result of exactly 0 then
        // means that every sample was zero, which is why the tests can compare with 0 directly.
        for (float v : out) peak = std::max(peak, std::fabs(v));
        return peak;
    }
    /// A source with a steady sound (the engine's loop).
    engine::AudioSource& hum() {
        // Looping keeps the sound going however many frames and measurements a test makes, so
        // silence comes from what the test did and not from the clip running out.
        engine::AudioSource& s = source(2.0f, true);
        s.clip = eng.audio().defineClip("engineLoop", 2.0f);
        return s;
    }
};

// Mute and volume are plain fields, so a frame is run after setting them before the mix is
// measured. Listener volume, Pause(), UnPause() and Stop() are measured straight away and must
// take effect without one.
TEST_F(AudioSourceMixTest, ThePlayingClipIsHeardAtTheSourcesSettings) {
    engine::AudioSource& s = hum();
    EXPECT_EQ(heard(), 0.0f);
    s.Play();
    frames(1);
    const float full = heard();
    EXPECT_GT(full, 0.05f);
    s.mute = true;
    frames(1);
    EXPECT_EQ(heard(), 0.0f);
    s.mute = false;
    s.volume = 0;
    frames(1);
    EXPECT_EQ(heard(), 0.0f);
    s.volume = 1;
    frames(1);
    EXPECT_GT(heard(), 0.05f);
    eng.audio().setListenerVolume(0);
    EXPECT_EQ(heard(), 0.0f);
    eng.audio().setListenerVolume(1);
    EXPECT_GT(heard(), 0.05f);
    s.Pause();
    EXPECT_EQ(heard(), 0.0f);
    s.UnPause();
    EXPECT_GT(heard(), 0.05f);
    s.Stop();
    EXPECT_EQ(heard(), 0.0f);
}

TEST_F(AudioSourceMixTest, GivingTheSourceAnotherClipStopsTheSound) {
    engine::AudioSource& s = hum();
    s.Play();
    frames(1);
    // The new clip does not take over from the old one: the source goes quiet until Play() is
    // called again.
    s.clip = eng.audio().defineClip("other", 2.0f);
    frames(1);
    EXPECT_EQ(heard(), 0.0f);
    s.Play();
    frames(1);
    EXPECT_GT(heard(), 0.05f);
}

TEST_F(AudioSourceMixTest, ASwitchedOffObjectIsSilentAndADestroyedOneLetsGo) {
    engine::AudioSource& s = hum();
    s.Play();
    frames(1);
    s.gameObject().setActive(false);
    EXPECT_EQ(heard(), 0.0f);
    s.gameObject().setActive(true);
    EXPECT_GT(heard(), 0.05f);
    // The reference s must not be used after the next frame. The voice count of 0 shows that the
    // mixer has dropped the sound, where silence alone could also mean a voice that is merely
    // muted.
    eng.destroy(&s.gameObject());
    frames(1);
    EXPECT_EQ(heard(), 0.0f);
    EXPECT_EQ(eng.audio().mixer().voiceCount(), 0u);
}

TEST_F(AudioSourceMixTest, OneShotsAndClipsEndInTheMixWithTheGamesTime) {
    engine::AudioSource& s = source(0.5f, false);
    s.Play();
    s.PlayOneShot(eng.audio().defineClip("horn", 1.0f));
    frames(1, kDt);
    EXPECT_EQ(eng.audio().mixer().voiceCount(), 2u);
    frames(2, kDt);
    EXPECT_EQ(eng.audio().mixer().voiceCount(), 1u) << "the clip ended after 0.5 s";
    frames(2, kDt);
    EXPECT_EQ(eng.audio().mixer().voiceCount(), 0u) << "the horn after 1 s";
}

// Copies a source that is already playing, the case where the two could end up sharing one voice.
// The final silence after c->Stop() confirms that the sound measured before it came from the copy.
TEST_F(AudioSourceMixTest, ACopiedSourcePlaysOnItsOwn) {
    engine::AudioSource& s = hum();
    s.Play();
    engine::GameObject* copy = eng.instantiate(&s.gameObject());
    ASSERT_NE(copy, nullptr);
    engine::AudioSource* c = copy->getComponent<engine::AudioSource>();
    c->Play();
    s.Stop();
    frames(1);
    EXPECT_GT(heard(), 0.05f) << "stopping the original left the copy playing";
    c->Stop();
    EXPECT_EQ(heard(), 0.0f);
}

}  // namespace
