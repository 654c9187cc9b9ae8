// The synthesiser: every clip the scenes name comes out with its length, sound in it, the same
// samples each time, and loops whose end runs into their start without a jump.

#include "platform/services/clip_synth.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "support/engine_fixture.h"

namespace {

using engine::ClipSamples;
using engine::ClipSynth;

// One row of the tables below. The test name and the clip name are separate fields because one
// clip can appear at two lengths, as levelIntro does at 40 s and 12 s, and test names within a
// suite must differ.
struct ClipCase {
    const char* name;  // test name
    const char* clip;
    float length;
    bool loops;  // made as a seamless loop
};

class SynthClipTest : public ::testing::TestWithParam<ClipCase> {};

// Sums in double so that hundreds of thousands of tiny squares do not get lost in a float total.
// An empty clip gives 0 instead of a division by zero.
float rms(const std::vector<float>& s) {
    double sum = 0;
    for (float v : s) sum += static_cast<double>(v) * v;
    return s.empty() ? 0.0f : static_cast<float>(std::sqrt(sum / s.size()));
}

TEST_P(SynthClipTest, LastsItsLengthAndIsHeard) {
    const ClipCase& c = GetParam();
    const engine::ClipSamplesRef s = ClipSynth::make(c.clip, c.length);
    ASSERT_TRUE(s);
    EXPECT_EQ(s->rate, ClipSynth::kRate);
    // The length may be off by up to 5 ms, which leaves room for rounding to whole samples and
    // whole pattern repeats.
    EXPECT_NEAR(static_cast<double>(s->frames) / s->rate, c.length, 0.005);
    EXPECT_EQ(s->periodic, c.loops);
    ASSERT_FALSE(s->data.empty());
    // The samples may be fewer than the frames: a loop repeats its pattern, and a one-off can end
    // in silence that is not stored.
    EXPECT_LE(static_cast<int64_t>(s->data.size()), s->frames);
    if (c.loops) {
        EXPECT_EQ(s->frames % static_cast<int64_t>(s->data.size()), 0) << "a loop ends mid-pattern";
    }
    float peak = 0;
    for (float v : s->data) {
        ASSERT_TRUE(std::isfinite(v));
        peak = std::max(peak, std::fabs(v));
    }
    EXPECT_LE(peak, 1.0f);
    // Two floors together: the peak rules out a clip that is too faint, and the rms below rules
    // out one that is a lone spike in silence.
    EXPECT_GT(peak, 0.2f);
    EXPECT_GT(rms(s->data), 0.005f);
}

TEST_P(SynthClipTest, IsTheSameEveryTime) {
    const ClipCase& c = GetParam();
    // Compares the samples exactly, so noise seeded from the clock or from state left by an
    // earlier call would fail here.
    EXPECT_EQ(ClipSynth::make(c.clip, c.length)->data, ClipSynth::make(c.clip, c.length)->data);
}

class SynthLoopTest : public ::testing::TestWithParam<ClipCase> {};

TEST_P(SynthLoopTest, RunsFromItsEndIntoItsStartWithoutASeam) {
    const ClipCase& c = GetParam();
    const engine::ClipSamplesRef clip = ClipSynth::make(c.clip, c.length);
    const std::vector<float>& d = clip->data;
    // More than two samples means at least two steps, so the percentile index below and front()
    // and back() are valid.
    ASSERT_GT(d.size(), 2u);
    // The step from the last sample to the first is no bigger than the steps inside the clip.
    std::vector<float> steps;
    for (size_t i = 1; i < d.size(); ++i) steps.push_back(std::fabs(d[i] - d[i - 1]));
    std::sort(steps.begin(), steps.end());
    // The 99.5th percentile rather than the maximum: of 2000 sorted steps it takes index 1990, so
    // a few sharp attacks inside the clip cannot raise the limit enough to hide a click at the
    // seam.
    const float typicalBig = steps[steps.size() * 995 / 1000];
    EXPECT_LE(std::fabs(d.front() - d.back()), typicalBig);
}

// Shared by two suites, so every loop is checked both as an ordinary clip and for its seam.
const auto kLoops = ::testing::Values(
    ClipCase{"menuMusic", "menuMusic", 95, true}, ClipCase{"gameplayTrack", "gameplayTrack", 150, true},
    ClipCase{"levelIntro", "levelIntro", 40, true}, ClipCase{"levelIntro_short", "levelIntro", 12, true},
    ClipCase{"tune", "tune", 2, true}, ClipCase{"engineLoop", "engineLoop", 2, true},
    ClipCase{"engine_odd_length", "engineLoop", 3.3f, true}, ClipCase{"nitro", "nitro", 2, true});

INSTANTIATE_TEST_SUITE_P(Loops, SynthClipTest, kLoops, testsupport::CaseName());
INSTANTIATE_TEST_SUITE_P(Loops, SynthLoopTest, kLoops, testsupport::CaseName());
INSTANTIATE_TEST_SUITE_P(
    OneOffs, SynthClipTest,
    ::testing::Values(ClipCase{"click", "click", 0.2f, false}, ClipCase{"winJingle", "winJingle", 3, false},
                      ClipCase{"horn", "horn", 1, false}, ClipCase{"indicatorTick", "indicatorTick", 0.1f, false},
                      ClipCase{"reverseBeep", "reverseBeep", 1, false}, ClipCase{"brakeSqueal", "brakeSqueal", 1, false},
                      ClipCase{"wiper", "wiper", 2, false}, ClipCase{"radioChatter", "radioChatter", 4, false},
                      ClipCase{"crash", "crash", 1, false}, ClipCase{"unknown_name", "FireWhoosh", 0.5f, false}),
    testsupport::CaseName());

// Both clips of a pair have the same length, so the samples can differ only because of the name.
TEST(ClipSynthTest, NamesGiveDifferentSounds) {
    EXPECT_NE(ClipSynth::make("menuMusic", 10)->data, ClipSynth::make("gameplayTrack", 10)->data);
    EXPECT_NE(ClipSynth::make("Gong", 1)->data, ClipSynth::make("Bell", 1)->data);
}

TEST(ClipSynthTest, AnUnusableLengthMakesASilentClip) {
    // NaN fails every ordered comparison and infinity is above zero, so a plain test for length <=
    // 0 would let both through.
    for (float length : {0.0f, -1.0f, NAN, INFINITY}) {
        const engine::ClipSamplesRef s = ClipSynth::make("menuMusic", length);
        ASSERT_TRUE(s);
        EXPECT_EQ(s->frames, 0);
        EXPECT_TRUE(s->data.empty());
        EXPECT_EQ(s->at(0), 0.0f);
    }
}

TEST(ClipSynthTest, ALongClipKeepsItsSamplesSmall) {
    // A 95 s menu loop is a pattern of a few seconds played over and over, not 95 s of samples.
    const engine::ClipSamplesRef s = ClipSynth::make("menuMusic", 95);
    EXPECT_LT(s->data.size(), static_cast<size_t>(25 * ClipSynth::kRate));
    const engine::ClipSamplesRef horn = ClipSynth::make("horn", 600);
    EXPECT_LE(horn->data.size(), static_cast<size_t>(3 * ClipSynth::kRate));
    // Frame 600 s in is far past the 3 s of samples at most that are stored; reading there must
    // give silence, not run off the data.
    EXPECT_EQ(horn->at(horn->frames - 1), 0.0f);
}

}  // namespace
