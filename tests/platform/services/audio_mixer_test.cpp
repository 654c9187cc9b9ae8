// The mixer: volume, mute and the listener scale what is heard; pitch sets the speed; one-shots end
// while loops go on; stops and pauses hold; headless skipping keeps time; it is safe to pull from
// another thread while the game changes what plays.

#include "platform/services/audio_mixer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <memory>
#include <thread>
#include <vector>

#include "support/engine_fixture.h"

namespace {

using engine::AudioMixer;
using engine::ClipSamples;
using engine::ClipSamplesRef;
using engine::VoiceParams;

constexpr int kRate = 8000;  // the clips and the output share a rate: one clip sample per frame at pitch 1

/// A clip of `frames` samples of `level` (a flat level shows the gain exactly).
ClipSamplesRef flat(int64_t frames, float level = 0.5f, bool periodic = false) {
    auto c = std::make_shared<ClipSamples>();
    c->rate = kRate;
    c->data.assign(static_cast<size_t>(frames), level);
    c->periodic = periodic;
    c->frames = frames;
    return c;
}

/// A clip whose sample i is i / frames: the output tells where playback is.
ClipSamplesRef ramp(int64_t frames) {
    auto c = std::make_shared<ClipSamples>();
    c->rate = kRate;
    for (int64_t i = 0; i < frames; ++i) c->data.push_back(static_cast<float>(i) / frames);
    c->frames = frames;
    return c;
}

VoiceParams looping() {
    VoiceParams p;
    p.loop = true;
    return p;
}

class AudioMixerTest : public ::testing::Test {
protected:
    AudioMixer mixer{kRate};

    std::vector<float> render(int frames, int channels = 1) {
        std::vector<float> out(static_cast<size_t>(frames * channels), -9.0f);
        mixer.render(out.data(), frames, channels);
        return out;
    }
    float last(int frames = 200) { return render(frames).back(); }
    float peak(int frames) {
        float p = 0;
        for (float v : render(frames)) p = std::max(p, std::fabs(v));
        return p;
    }
    /// Frames rendered until the mixer has no voice left (at most `limit`).
    int framesUntilEmpty(int limit) {
        for (int n = 0; n < limit; n += 10) {
            if (mixer.voiceCount() == 0) return n;
            render(10);
        }
        return -1;
    }
};

struct GainCase {
    const char* name;
    float volume;
    bool mute;
    bool audible;
    float listener;
    float expected;  // steady output for a clip at 0.5
};

class MixerGainTest : public AudioMixerTest, public ::testing::WithParamInterface<GainCase> {};

TEST_P(MixerGainTest, ScalesTheSound) {
    const GainCase& c = GetParam();
    VoiceParams p = looping();
    p.volume = c.volume;
    p.mute = c.mute;
    p.audible = c.audible;
    mixer.setListener(c.listener, false);
    mixer.play(1, flat(1000), p);
    EXPECT_NEAR(last(), c.expected, 1e-5);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, MixerGainTest,
    ::testing::Values(GainCase{"full", 1, false, true, 1, 0.5f}, GainCase{"half_volume", 0.5f, false, true, 1, 0.25f},
                      GainCase{"muted", 1, true, true, 1, 0}, GainCase{"switched_off", 1, false, false, 1, 0},
                      GainCase{"listener_off", 1, false, true, 0, 0}, GainCase{"listener_half", 1, false, true, 0.5f, 0.25f},
                      GainCase{"volume_above_one", 3, false, true, 1, 0.5f}, GainCase{"volume_nan", NAN, false, true, 1, 0},
                      GainCase{"listener_nan", 1, false, true, NAN, 0}),
    testsupport::CaseName());

TEST_F(AudioMixerTest, ChangesOfGainAreRampedNotJumped) {
    mixer.play(1, flat(10000), looping());
    const std::vector<float> start = render(200);
    EXPECT_LT(start[0], 0.05f);  // fades in over a few milliseconds
    EXPECT_NEAR(start.back(), 0.5f, 1e-5);
    mixer.setListener(0, false);
    const std::vector<float> fade = render(200);
    EXPECT_GT(fade[0], 0.4f);
    EXPECT_EQ(fade.back(), 0.0f);
}

TEST_F(AudioMixerTest, SettingsReachPlayingVoices) {
    mixer.play(1, flat(1000), looping());
    EXPECT_NEAR(last(), 0.5f, 1e-5);
    VoiceParams p = looping();
    p.mute = true;
    mixer.update(1, p);
    EXPECT_EQ(last(), 0.0f);
    p.mute = false;
    p.volume = 0.2f;
    mixer.update(1, p);
    EXPECT_NEAR(last(), 0.1f, 1e-5);
    mixer.update(2, VoiceParams{});  // another source: no change
    EXPECT_NEAR(last(), 0.1f, 1e-5);
}

struct PitchCase {
    const char* name;
    float pitch;
    int endsAfter;  // frames until a 400-sample clip is done; -1: still playing after 2000
};

class MixerPitchTest : public AudioMixerTest, public ::testing::WithParamInterface<PitchCase> {};

TEST_P(MixerPitchTest, SetsHowFastTheClipPlays) {
    VoiceParams p;
    p.pitch = GetParam().pitch;
    mixer.play(1, flat(400), p);
    EXPECT_EQ(framesUntilEmpty(2000), GetParam().endsAfter);
}

INSTANTIATE_TEST_SUITE_P(Cases, MixerPitchTest,
                         ::testing::Values(PitchCase{"normal", 1, 400}, PitchCase{"double", 2, 200}, PitchCase{"half", 0.5f, 800},
                                           PitchCase{"above_the_top", 10, 140}, PitchCase{"nan_plays_normally", NAN, 400},
                                           PitchCase{"zero_holds", 0, -1}, PitchCase{"negative_holds", -1, -1}),
                         testsupport::CaseName());

TEST_F(AudioMixerTest, PitchReadsBetweenSamples) {
    VoiceParams p;
    p.pitch = 0.5f;
    mixer.play(1, ramp(1000), p);
    const std::vector<float> out = render(101);
    EXPECT_NEAR(out[100], 50.0f / 1000, 1e-4);  // 101 frames at half speed: sample 50
    EXPECT_NEAR(out[99], 49.5f / 1000, 1e-4);   // halfway between 49 and 50
}

TEST_F(AudioMixerTest, AOneShotEndsWhileTheLoopGoesOn) {
    mixer.play(1, flat(100, 0.25f, true), looping());
    mixer.playOneShot(1, flat(300, 0.25f), 1.0f, looping());  // a one-shot never loops
    EXPECT_EQ(mixer.voiceCount(), 2u);
    EXPECT_NEAR(render(250).back(), 0.5f, 1e-5);
    render(100);
    EXPECT_EQ(mixer.voiceCount(), 1u);
    EXPECT_NEAR(last(5000), 0.25f, 1e-5) << "the loop keeps going past its length";
}

TEST_F(AudioMixerTest, AOneShotTakesItsVolumeScaleAndSurvivesStop) {
    mixer.playOneShot(1, flat(2000), 0.5f, VoiceParams{});
    EXPECT_NEAR(last(), 0.25f, 1e-5);
    mixer.stop(1);  // stops the source's clip, not what it fired over it
    EXPECT_NEAR(last(), 0.25f, 1e-5);
    mixer.release(1);
    EXPECT_EQ(last(), 0.0f);
    EXPECT_EQ(mixer.voiceCount(), 0u);
}

TEST_F(AudioMixerTest, PlayRestartsAndStopFadesOut) {
    mixer.play(1, ramp(1000), VoiceParams{});
    render(500);
    mixer.play(1, ramp(1000), VoiceParams{});
    EXPECT_NEAR(render(300).back(), 300.0f / 1000, 0.01) << "played again from the start";
    mixer.stop(1);
    EXPECT_EQ(last(), 0.0f);
    EXPECT_EQ(mixer.voiceCount(), 0u);
}

TEST_F(AudioMixerTest, APauseHoldsThePlace) {
    mixer.play(1, ramp(1000), VoiceParams{});
    render(400);
    mixer.setPaused(1, true);
    EXPECT_EQ(last(500), 0.0f);
    mixer.setPaused(1, false);
    // The fade back in starts where it stopped; 300 frames on it is at 400 + 300.
    EXPECT_NEAR(render(300).back(), 700.0f / 1000, 0.005);
}

TEST_F(AudioMixerTest, TheListenerPauseHoldsEverything) {
    mixer.play(1, ramp(1000), VoiceParams{});
    render(400);
    mixer.setListener(1, true);
    EXPECT_EQ(last(2000), 0.0f);
    mixer.skip(5);
    EXPECT_EQ(mixer.voiceCount(), 1u);
    mixer.setListener(1, false);
    EXPECT_NEAR(render(100).back(), 500.0f / 1000, 0.005);
}

TEST_F(AudioMixerTest, SkippingKeepsTimeWhenNobodyListens) {
    mixer.play(1, ramp(8000), VoiceParams{});  // 1 s
    mixer.playOneShot(1, flat(800), 1, VoiceParams{});  // 0.1 s
    mixer.skip(0.5);
    EXPECT_EQ(mixer.voiceCount(), 1u) << "the one-shot is over";
    EXPECT_NEAR(render(1)[0], 0.5f, 0.001) << "no fade: the sound is where it would be";
    mixer.skip(0.6);
    EXPECT_EQ(mixer.voiceCount(), 0u);
}

// Headless frames skip an idle mixer without its lock: it must still catch every change that makes a
// skip do something (a voice, a listener volume the master has not reached).
TEST_F(AudioMixerTest, AnIdleMixerWakesForANewVoiceOrListenerVolume) {
    EXPECT_TRUE(mixer.idle());
    mixer.setListener(0.5f, false);
    EXPECT_FALSE(mixer.idle()) << "the master volume has to reach the new level";
    mixer.skip(0.1);
    EXPECT_TRUE(mixer.idle());
    mixer.playOneShot(1, flat(800), 1, VoiceParams{});  // 0.1 s
    EXPECT_FALSE(mixer.idle());
    mixer.skip(0.05);
    EXPECT_FALSE(mixer.idle());
    mixer.skip(0.1);
    EXPECT_TRUE(mixer.idle()) << "the one-shot is over";
    EXPECT_EQ(mixer.voiceCount(), 0u);
    // The idle skips kept the master at the listener volume: a new sound starts at it, without a ramp.
    mixer.play(2, flat(1000, 0.5f), looping());
    mixer.skip(0);
    EXPECT_NEAR(render(1)[0], 0.25f, 1e-4);
    mixer.clear();
    mixer.setListener(0.5f, true);
    mixer.skip(0.1);
    EXPECT_TRUE(mixer.idle()) << "paused: the master stands at silence";
}

TEST_F(AudioMixerTest, OutputChannelsGetTheSameMix) {
    mixer.play(1, flat(1000), looping());
    const std::vector<float> out = render(200, 2);
    EXPECT_NEAR(out[398], 0.5f, 1e-5);
    EXPECT_EQ(out[398], out[399]);
}

TEST_F(AudioMixerTest, ALoudSumStaysWithinRange) {
    for (uint64_t s = 1; s <= 10; ++s) mixer.play(s, flat(1000, 0.9f), looping());
    const float p = peak(500);
    EXPECT_LE(p, 1.0f);
    EXPECT_GT(p, 0.9f);
}

TEST_F(AudioMixerTest, VoicesAreBoundedAndTheNewestOneShotsWin) {
    mixer.play(1, flat(100000, 0.01f), looping());
    for (uint64_t s = 0; s < 3 * AudioMixer::kMaxVoices; ++s) mixer.playOneShot(2, flat(100000, 0.01f), 1, VoiceParams{});
    EXPECT_EQ(mixer.voiceCount(), AudioMixer::kMaxVoices);
    mixer.stop(1);
    render(100);
    EXPECT_EQ(mixer.voiceCount(), AudioMixer::kMaxVoices - 1) << "the source's clip was kept until stopped";
}

TEST_F(AudioMixerTest, EmptyClipsAndBadRequestsPlayNothing) {
    mixer.play(1, nullptr, VoiceParams{});
    mixer.play(1, flat(0), VoiceParams{});
    mixer.playOneShot(1, std::make_shared<ClipSamples>(), 1, VoiceParams{});
    EXPECT_EQ(mixer.voiceCount(), 0u);
    mixer.render(nullptr, 100, 1);
    std::vector<float> out(4, 1.0f);
    mixer.render(out.data(), 0, 1);
    EXPECT_EQ(out[0], 1.0f);
}

TEST_F(AudioMixerTest, AnotherThreadMayPullWhileTheGameChangesWhatPlays) {
    std::atomic<bool> running{true};
    std::thread device([&] {
        std::vector<float> out(256 * 2);
        while (running.load()) mixer.render(out.data(), 256, 2);
    });
    auto clip = flat(500);
    for (int i = 0; i < 2000; ++i) {
        const uint64_t source = 1 + i % 5;
        VoiceParams p = looping();
        p.pitch = 0.5f + (i % 7) * 0.25f;
        switch (i % 4) {
            case 0: mixer.play(source, clip, p); break;
            case 1: mixer.playOneShot(source, clip, 0.5f, p); break;
            case 2: mixer.update(source, p); break;
            default: mixer.stop(source); break;
        }
        if (i % 100 == 0) mixer.setListener(static_cast<float>(i % 3) / 2, false);
    }
    running.store(false);
    device.join();
    EXPECT_LE(mixer.voiceCount(), AudioMixer::kMaxVoices);
}

}  // namespace
