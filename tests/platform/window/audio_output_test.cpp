// The audio device: SDL's dummy and disk drivers pull from the mixer on their own thread, the disk
// driver's file holds what the mixer made, and a driver that is not there leaves the game silent with
// one line.

#include "platform/window/audio_output.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/services/audio_mixer.h"
#include "platform/services/clip_synth.h"
#include "support/result_assert.h"

namespace {

/// Sets an environment variable for the test's lifetime.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const std::string& value) : name_(name) {
        if (const char* old = std::getenv(name)) old_ = old, had_ = true;
        setenv(name, value.c_str(), 1);
    }
    ~ScopedEnv() {
        if (had_)
            setenv(name_, old_.c_str(), 1);
        else
            unsetenv(name_);
    }

private:
    const char* name_;
    std::string old_;
    bool had_ = false;
};

/// Waits (a bounded while, on the device's own clock) until the device has pulled `frames` frames.
bool pulled(const window::AudioOutput& out, int64_t frames) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (out.framesPulled() < frames) {
        if (std::chrono::steady_clock::now() > until) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}

std::shared_ptr<engine::AudioMixer> humming() {
    auto mixer = std::make_shared<engine::AudioMixer>();
    engine::VoiceParams p;
    p.loop = true;
    mixer->play(1, engine::ClipSynth::make("engineLoop", 2), p);
    return mixer;
}

TEST(AudioOutputTest, TheDummyDriverPullsFromTheMixer) {
    ScopedEnv driver("SDL_AUDIODRIVER", "dummy");
    window::AudioOutput out;
    ASSERT_TRUE(testsupport::succeeded(out.open()));
    EXPECT_TRUE(out.isOpen());
    EXPECT_GT(out.rate(), 0);
    EXPECT_GT(out.channels(), 0);
    auto mixer = humming();
    out.attach(mixer);
    EXPECT_TRUE(mixer->pulled()) << "the engine must not skip a mixer the device plays";
    EXPECT_EQ(mixer->outputRate(), out.rate());
    EXPECT_TRUE(pulled(out, 4096));
    // Another engine's mixer takes over; the first goes back to the game's time.
    auto next = std::make_shared<engine::AudioMixer>();
    out.attach(next);
    EXPECT_FALSE(mixer->pulled());
    EXPECT_TRUE(next->pulled());
    out.close();
    EXPECT_FALSE(out.isOpen());
    EXPECT_FALSE(next->pulled());
}

TEST(AudioOutputTest, TheDiskDriverWritesWhatTheMixerMade) {
    const std::filesystem::path file = std::filesystem::temp_directory_path() / ("kickstand-audio-" + std::to_string(getpid()) + ".raw");
    std::filesystem::remove(file);
    {
        ScopedEnv driver("SDL_AUDIODRIVER", "disk");
        ScopedEnv target("SDL_DISKAUDIOFILE", file.string());
        ScopedEnv delay("SDL_DISKAUDIODELAY", "1");
        window::AudioOutput out;
        out.attach(humming());  // before the device starts, so every pull comes from the mixer
        ASSERT_TRUE(testsupport::succeeded(out.open()));
        ASSERT_TRUE(pulled(out, 8192));
        out.close();
    }
    std::ifstream in(file, std::ios::binary);
    std::vector<float> samples;
    float v;
    while (in.read(reinterpret_cast<char*>(&v), sizeof v)) samples.push_back(v);
    std::filesystem::remove(file);
    ASSERT_GE(samples.size(), 8192u);
    float peak = 0;
    for (float s : samples) peak = std::max(peak, std::fabs(s));
    EXPECT_GT(peak, 0.1f);
    EXPECT_LE(peak, 1.0f);
}

TEST(AudioOutputTest, NoDeviceLeavesTheGameSilentWithOneLine) {
    ScopedEnv driver("SDL_AUDIODRIVER", "no-such-driver");
    window::AudioOutput out;
    const engine::Status opened = out.open();
    ASSERT_FALSE(opened.ok());
    EXPECT_EQ(opened.error().rfind("no audio device: ", 0), 0u) << opened.error();
    EXPECT_EQ(opened.error().find('\n'), std::string::npos);
    EXPECT_FALSE(out.isOpen());
    auto mixer = humming();
    out.attach(mixer);
    EXPECT_FALSE(mixer->pulled()) << "with no device the engine keeps moving the sound on itself";
    out.close();
}

TEST(AudioOutputTest, ABackgroundOpenHoldsTheSoundUntilTheDevicePullsOrIsMissing) {
    struct Case {
        const char* driver;
        bool opens;
    };
    for (const Case c : {Case{"dummy", true}, Case{"no-such-driver", false}}) {
        SCOPED_TRACE(c.driver);
        ScopedEnv driver("SDL_AUDIODRIVER", c.driver);
        window::AudioOutput out;
        auto first = humming();
        out.attach(first);
        out.openInBackground();
        // A missing driver may already have failed here and let the mixer go: only an open that
        // succeeds is sure to be under way or done.
        if (c.opens) {
            EXPECT_TRUE(first->pulled()) << "held while the device opens, or the engine skips the music's start";
        }
        // A mixer attached meanwhile (a relaunched engine) takes over, whenever the device opens.
        auto next = humming();
        out.attach(next);
        EXPECT_FALSE(first->pulled());
        out.waitOpened();
        const std::optional<engine::Status> result = out.openResult();
        ASSERT_TRUE(result.has_value());
        if (c.opens) {
            EXPECT_TRUE(testsupport::succeeded(*result));
            EXPECT_TRUE(out.isOpen());
            EXPECT_TRUE(pulled(out, 4096));
        } else {
            ASSERT_FALSE(result->ok());
            EXPECT_EQ(result->error().rfind("no audio device: ", 0), 0u) << result->error();
            EXPECT_FALSE(out.isOpen());
        }
        EXPECT_EQ(next->pulled(), c.opens) << "with no device the engine moves the sound on again";
        EXPECT_FALSE(out.openResult().has_value()) << "the outcome is told once";
        out.close();
        EXPECT_FALSE(next->pulled());
    }
}

}  // namespace
